#include "app/AppExit.h"
#include "app/VellumarkApp.h"
#include "cleanup/ScheduledCleanup.h"
#include "demo/DemoMode.h"
#include "platform/Defaults.h"
#include "video/DemoVideo.h"
#include "widgets/DemoTarget.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // The login agent's run: no display, no window, no model.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scheduled-cleanup") == 0) {
            QCoreApplication app(argc, argv);
            ScheduledCleanup::runHeadless(Cleaner::live(), Defaults::standard(), QDateTime::currentDateTimeUtc());
            return 0;
        }
    }

    QApplication app(argc, argv);
    Theme::followSystem();
    // The views report where they are only for a recording's tour.
    DemoTargets::setRecording(DemoVideo::isRecording());
    auto vellumark = std::make_unique<VellumarkApp>(Defaults::standard(), QCoreApplication::arguments(), DemoMode::isActive());
    vellumark->launch();
    return AppExit::leave(QApplication::exec(), std::move(vellumark));
}
