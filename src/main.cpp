#include "app/VellumarkApp.h"
#include "demo/DemoMode.h"
#include "platform/Defaults.h"
#include "widgets/Theme.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Theme::apply(Theme::systemScheme());
    VellumarkApp vellumark(Defaults::standard(), QCoreApplication::arguments(), DemoMode::isActive());
    vellumark.launch();
    return QApplication::exec();
}
