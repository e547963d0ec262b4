/*
 * Sets the main window's title, starting size and smallest size.
 */
#include "MainWindow.h"

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vellumark"));
    resize(1120, 700);
    setMinimumSize(860, 540);
}
