/*
 * Tests the remove-app page in three ways. Its static helpers filter the app list by name and pick
 * one app bundle out of dropped URLs. The chooser, the removal card and the messages follow the
 * model's state. A drag-and-drop is sent straight to the page's viewport. The fixture gives each
 * test a temporary home, an INI-backed Defaults and an AuditModel over both. Model setters drive
 * the page, and assertions read the result back through the page's accessors or by exact visible
 * text.
 */
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "pages/AppGrid.h"
#include "pages/RemovalCard.h"
#include "pages/RemoveAppPage.h"
#include "platform/Defaults.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RemoveAppPageTest : public testing::Test
{
protected:
    // True when a label or button under root has exactly this text and would be visible once its
    // window is shown; both kinds are searched because the page's texts may sit on either.
    static bool shows(const QWidget *root, const QString &text)
    {
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root->window()) && label->text() == text)
                return true;
        }
        for (const QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(root->window()) && button->text() == text)
                return true;
        }
        return false;
    }

    TempHome home;
    QTemporaryDir work;
    // Declaration order matters: defaults needs work's path and model needs defaults and home, and
    // members are built top to bottom and destroyed in reverse.
    Defaults defaults{std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

// Turns local paths into file URLs, keeping their order.
QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list.append(QUrl::fromLocalFile(path));
    return list;
}

// A removal with no version, one data folder under the home's caches and two launch items, one
// user agent and one daemon; the chooser test expects its card to show the identifier alone and an
// administrator note.
const AppRemoval kNotebook{
    QUrl::fromLocalFile(u"/Applications/Notebook.app"_s), u"org.sample.notebook"_s, u"Notebook"_s, std::nullopt, 5000,
    {{QUrl::fromLocalFile(u"/h/Library/Caches/org.sample.notebook"_s), 2000}},
    {{u"/h/Library/LaunchAgents/a.plist"_s, u"org.sample.notebook.agent"_s, LaunchItem::Scope::User},
     {u"/Library/LaunchDaemons/d.plist"_s, u"org.sample.notebook.daemon"_s, LaunchItem::Scope::Daemon}},
};

} // namespace

TEST_F(RemoveAppPageTest, FilterAndDropTakeTheRightApps)
{
    const QList<QUrl> apps = urls({u"/Applications/Safari.app"_s, u"/Applications/Notebook.app"_s, u"/Applications/Sub/Safari Tools.app"_s});
    // An empty filter keeps every app in order; matching ignores case and looks at the name
    // without its extension, so "app" matches nothing while "safari" also finds the bundle in a
    // subfolder.
    EXPECT_EQ(RemoveAppPage::shownApps(apps, {}), apps);
    EXPECT_EQ(RemoveAppPage::shownApps(apps, u"safari"_s), (QList<QUrl>{apps.at(0), apps.at(2)}));
    EXPECT_EQ(RemoveAppPage::shownApps(apps, u"app"_s), QList<QUrl>());  // the extension is not part of the name

    // A bundle dragged from the Finder arrives as a folder's URL, ending in "/".
    const std::pair<QList<QUrl>, std::optional<QString>> drops[] = {
        {{QUrl(u"file:///Applications/Safari.app/"_s)}, u"/Applications/Safari.app"_s},
        {{QUrl(u"file:///Applications/Safari.app"_s)}, u"/Applications/Safari.app"_s},
        {{QUrl(u"file:///Applications/My%20Tools.app//"_s)}, u"/Applications/My Tools.app"_s},
        {urls({u"/Applications/Notebook.app"_s, u"/Applications/Sync.app"_s}), u"/Applications/Notebook.app"_s},
        {{QUrl(u"file:///Users/ann/Folder/"_s)}, std::nullopt},
        {{QUrl(u"file:///Users/ann/notes.txt"_s)}, std::nullopt},
        {{QUrl(u"file:///"_s)}, std::nullopt},
        {{QUrl(u"https://example.com/Safari.app/"_s)}, std::nullopt},
        {urls({u"/Applications/Notebook.APP"_s}), std::nullopt},
        {urls({u"/Users/ann/notes.txt"_s, u"/Applications/Sync.app"_s}), std::nullopt},
        {{}, std::nullopt},
    };
    // Only the first URL counts: trailing or doubled slashes are dropped and escapes decoded,
    // while a folder, a plain file, the root, a web URL, an uppercase extension or an empty list
    // gives no app.
    for (const auto &[dropped, chosen] : drops) {
        const std::optional<QUrl> app = RemoveAppPage::droppedApp(dropped);
        // The first URL's text names a failing case in the output.
        const QString first = dropped.isEmpty() ? QString() : dropped.first().toString();
        EXPECT_EQ(app.has_value(), chosen.has_value()) << printable(first);
        if (app && chosen) {
            EXPECT_EQ(app->toLocalFile(), *chosen) << printable(first);
        }
    }
}

TEST_F(RemoveAppPageTest, ChooserCardAndWarningFollowTheModel)
{
    RemoveAppPage page(model);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(waitFor([this] { return model.removableApps().has_value(); }));  // loaded on first show
    EXPECT_TRUE(page.filter()->isVisible());

    // Setting the list directly replaces whatever the first show loaded, so the grid holds a known
    // pair.
    model.setRemovableApps(urls({u"/Applications/Safari.app"_s, u"/Applications/Notebook.app"_s}));
    EXPECT_EQ(page.grid()->apps().size(), 2);
    // Case is ignored, so "NOTE" leaves only the Notebook app.
    page.filter()->setText(u"NOTE"_s);
    EXPECT_EQ(page.grid()->apps(), urls({u"/Applications/Notebook.app"_s}));

    model.setRemovalError(u"Apple's own apps are part of macOS and can't be removed here."_s);
    EXPECT_TRUE(shows(&page, u"Apple's own apps are part of macOS and can't be removed here."_s));
    // The error and the in-progress message are both found by exact visible text.
    model.setIsFindingRemoval(true);
    EXPECT_TRUE(shows(&page, u"Looking for everything it keeps…"_s));

    model.setIsFindingRemoval(false);
    model.setRemovalError(std::nullopt);
    model.setRemoval(kNotebook);
    // Once a removal is set, its card takes the place of the chooser and the filter field is
    // hidden.
    ASSERT_NE(page.card(), nullptr);
    EXPECT_FALSE(page.filter()->isVisible());
    EXPECT_TRUE(shows(&page, u"org.sample.notebook"_s));  // no version: the identifier alone
    EXPECT_TRUE(shows(&page, u"needs an administrator"_s));
    EXPECT_FALSE(shows(&page, u"It keeps no data in the usual places, so only the app goes."_s));

    // The review button follows the model's running flag: off while something runs, on again when
    // it stops.
    model.setIsRunning(true);
    EXPECT_FALSE(page.card()->reviewButton()->isEnabled());
    model.setIsRunning(false);
    EXPECT_TRUE(page.card()->reviewButton()->isEnabled());
    // Review puts a cleanup review in the model whose first plan is titled after the app's name.
    page.card()->reviewButton()->click();
    ASSERT_TRUE(model.cleanupReview());
    EXPECT_EQ(model.cleanupReview()->plans.first().title, u"Remove Notebook"_s);

    // "Choose Another" clears the removal and the card and brings back the filter with its earlier
    // text kept.
    for (QPushButton *button : page.findChildren<QPushButton *>()) {
        if (button->text() == u"Choose Another"_s)
            button->click();
    }
    EXPECT_FALSE(model.removal());
    EXPECT_EQ(page.card(), nullptr);
    EXPECT_TRUE(page.filter()->isVisible());
    EXPECT_EQ(page.filter()->text(), u"NOTE"_s);
}

TEST_F(RemoveAppPageTest, CardOfAnAppThatKeepsNothing)
{
    // Same app with a version and nothing kept: details joins version and identifier with a middle
    // dot, the card says only the app goes, and no administrator note appears.
    AppRemoval bare = kNotebook;
    bare.version = u"2.1"_s;
    bare.data.clear();
    bare.launchItems.clear();
    RemovalCard card(model, bare);
    card.show();
    EXPECT_EQ(RemovalCard::details(bare), u"Version 2.1 · org.sample.notebook"_s);
    EXPECT_TRUE(shows(&card, u"It keeps no data in the usual places, so only the app goes."_s));
    EXPECT_FALSE(shows(&card, u"needs an administrator"_s));
}

TEST_F(RemoveAppPageTest, AnAppDroppedOnThePageIsChosen)
{
    QTemporaryDir apps;
    // Notebook is made as a real bundle on disk with its identifier and name; Other.app is only a
    // path, never created, and as the second URL it is passed over.
    const QString notebook = MacHome::appBundle(apps.filePath(u"Notebook.app"_s), u"org.sample.notebook"_s, u"Notebook"_s);
    // A set but empty app list, so removableApps already has a value when the page is shown.
    model.setRemovableApps(QList<QUrl>());
    RemoveAppPage page(model);
    page.resize(800, 600);
    page.show();

    QMimeData data;
    data.setUrls(urls({notebook, apps.filePath(u"Other.app"_s)}));
    const QPoint where(100, 300);
    // The enter event must be accepted and turn on the dropping state; the drop turns it off
    // again.
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(page.isDropping());
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.viewport(), &drop);
    EXPECT_FALSE(page.isDropping());
    // The removal for the dropped app appears later, so the test waits for it.
    ASSERT_TRUE(waitFor([this] { return model.removal().has_value(); }));
    EXPECT_EQ(model.removal()->app.toLocalFile(), notebook);
}
