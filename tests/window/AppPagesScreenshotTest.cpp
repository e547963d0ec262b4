// Renders the Leftovers page (with a list, and while searching) and the Remove an App page (the
// grid, and the chosen app's card) in light and dark. Set VELLUMARK_SCREENSHOT_DIR to keep the PNGs.
#include "fixtures/MacHome.h"
#include "fixtures/ScreenshotFixture.h"
#include "platform/SystemPaths.h"
#include "tools/LeftoverFinder.h"


using namespace Qt::StringLiterals;

namespace {

class AppPagesScreenshotTest : public ScreenshotFixture
{
protected:
    AppPagesScreenshotTest()
    {
        SystemPaths::setRootForTesting(root.path());
        apps = MacHome::apps(home.root(), root.path());
    }
    ~AppPagesScreenshotTest() override { SystemPaths::setRootForTesting({}); }

    QTemporaryDir root;
    MacHome::Apps apps;
};

TEST_F(AppPagesScreenshotTest, LightAndDark)
{
    // The home kit's leftovers, as a search on a Mac without these apps finds them.
    const LeftoverFinder finder{home.root(), [] { return QSet<QString>{u"com.example.editor"_s, u"org.sample.sync"_s}; },
                                [](const QStringList &) { return QSet<QString>(); }};
    const QList<Leftover> leftovers = finder.find();
    ASSERT_FALSE(leftovers.isEmpty());
    const std::optional<AppRemoval> removal =
        AppRemoval::find(QUrl::fromLocalFile(apps.notebook), home.root(), root.filePath(u"Library"_s));
    ASSERT_TRUE(removal);

    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        MainWindow window(fresh);
        window.show();

        fresh.setIsFindingLeftovers(true);
        fresh.setSelection(u"leftovers"_s);
        shoot(window, u"leftovers-searching"_s + suffix);
        fresh.setLeftovers(leftovers);
        fresh.setLeftoverSelection({leftovers.first().bundleID});
        fresh.setIsFindingLeftovers(false);
        shoot(window, u"leftovers"_s + suffix);

        fresh.setRemovableApps(AppRemoval::installedApps(home.root()));
        fresh.setSelection(u"remove-app"_s);
        shoot(window, u"remove-app"_s + suffix);
        fresh.setRemoval(removal);
        shoot(window, u"removal-card"_s + suffix);
    }
}

} // namespace
