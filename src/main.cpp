#include "app/MainWindow.h"
#include "audit/AuditModel.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AuditModel model;
    MainWindow window(model);
    window.show();
    return QApplication::exec();
}
