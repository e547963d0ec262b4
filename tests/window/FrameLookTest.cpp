// How the window's frame and overview draw: the sidebar's highlight and badges, the overview's
// heading, dimming and column, and the toolbar's toggles. Each case reads pixels of the rendered
// window, where a fault shows to the user.
#include "fixtures/WindowFixture.h"
#include "pages/OverviewHeader.h"
#include "pages/OverviewView.h"
#include "pages/QuickActions.h"
#include "widgets/AuditingLabel.h"
#include "widgets/Card.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PageColumn.h"
#include "widgets/PageHeader.h"
#include "widgets/Theme.h"
#include "window/DetailPane.h"
#include "window/MainToolbar.h"
#include "window/Sidebar.h"
#include "window/SidebarAccessory.h"
#include "window/SidebarLabel.h"
#include "window/ToolbarButton.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

const QString kReport = uR"sh(
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Mail and documents"}'
printf '%s\n' '{"t":"row","label":"Mail recents","value":"locked","status":"blocked"}'
printf '%s\n' '{"t":"row","label":"Recent documents","value":"40 items","status":"found"}'
printf '%s\n' '{"t":"row","label":"Recent folders","value":"8 items","status":"found"}'
printf '%s\n' '{"t":"section","title":"Recent items and window state"}'
printf '%s\n' '{"t":"row","label":"Recent items","value":"40 items","status":"found"}'
printf '%s\n' '{"t":"section","title":"Remembered Wi-Fi networks and other places with a title far too long for any sidebar"}'
printf '%s\n' '{"t":"row","label":"Networks","value":"14 networks","status":"found"}'
printf '%s\n' '{"t":"section","title":"Download history"}'
printf '%s\n' '{"t":"row","label":"Download log","value":"1,920 entries","status":"found"}'
printf '%s\n' '{"t":"section","title":"Thumbnails"}'
printf '%s\n' '{"t":"section","title":"Trash"}'
printf '%s\n' '{"t":"row","label":"Trash","value":"empty","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":true}'
)sh"_s;

// Every channel's distance between two colours.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The colour a widget's area of the window picture differs from `background` by most: the ink of
// what is drawn there.
QColor inkIn(const QImage &image, QRect area, QColor background)
{
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, background) > distance(ink, background))
                ink = pixel;
        }
    }
    return ink;
}

// A colour of the theme as drawn on an opaque surface.
QColor over(QColor top, QColor below)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

void clickOn(QWidget *widget)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &click);
    }
}

class FrameLookTest : public WindowFixture
{
protected:
    FrameLookTest() : window(model)
    {
        Theme::setReduceMotion(true);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    ~FrameLookTest() override { Theme::setReduceMotion(false); }

    void settle()
    {
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        window.detail()->overview()->refreshNow();
        QCoreApplication::processEvents();
    }
    QImage picture()
    {
        settle();
        QImage image = window.grab().toImage();
        image.setDevicePixelRatio(1);
        return image.scaled(window.size());
    }
    // A widget's rectangle in the window picture.
    QRect areaOf(const QWidget *widget) const { return {widget->mapTo(&window, QPoint(0, 0)), widget->size()}; }
    SidebarLabel *row(const QString &tag)
    {
        QTreeWidgetItem *item = window.sidebar()->itemForTag(tag);
        return item ? qobject_cast<SidebarLabel *>(window.sidebar()->itemWidget(item, 0)) : nullptr;
    }

    MainWindow window;
};

TEST_F(FrameLookTest, TheSelectedRowsCountAndLockTakeTheSelectedTextColour)
{
    script(kReport);
    audit();
    model.setSelection(u"Mail and documents"_s);
    SidebarLabel *mail = row(u"Mail and documents"_s);
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->accessory()->countText(), u"2"_s);
    ASSERT_TRUE(mail->accessory()->isLocked());

    const struct
    {
        const char *name;
        bool sidebarFocused;
        QColor text;
    } cases[] = {
        {"the sidebar has the focus: white on the accent", true, Theme::color(Theme::Color::White)},
        {"the sidebar lost the focus: the primary text on grey", false, Theme::color(Theme::Color::Primary)},
    };
    for (const auto &c : cases) {
        if (c.sidebarFocused)
            window.sidebar()->setFocus();
        else
            window.detail()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(window.sidebar()->isEmphasized(), c.sidebarFocused) << c.name;

        const QImage image = picture();
        const QRect badge = areaOf(mail->accessory());
        // The highlight just left of the badge, where nothing else is drawn.
        const QColor highlight = image.pixelColor(badge.left() - 4, badge.center().y());
        const QColor text = over(c.text, highlight);
        // The badge's two parts: the lock at its leading end, the number at its trailing end.
        const QRect lock(badge.left(), badge.top(), 12, badge.height());
        const QRect count(badge.right() - 17, badge.top(), 18, badge.height());
        EXPECT_LE(distance(inkIn(image, count, highlight), text), 40) << c.name << ": the number";
        EXPECT_LE(distance(inkIn(image, lock, highlight), text), 40) << c.name << ": the lock";
        // The title's own ink is the reference the badge must match.
        EXPECT_LE(distance(inkIn(image, areaOf(mail).adjusted(48, 0, -80, 0), highlight), text), 40) << c.name;
    }

    // A row that is not selected keeps the secondary number and the yellow lock.
    model.setSelection(u"overview"_s);
    const QImage image = picture();
    const QRect badge = areaOf(mail->accessory());
    const QColor background = image.pixelColor(badge.left() - 4, badge.center().y());
    EXPECT_LE(distance(inkIn(image, QRect(badge.left(), badge.top(), 12, badge.height()), background),
                       Theme::color(Theme::Color::Yellow)),
              40);
}

TEST_F(FrameLookTest, AuditingStandsWhereTheOverviewHeadingStands)
{
    script(kReport.section(u'\n', 0, 5) + u'\n' + waitLine(u"go"_s) + u"printf '%s\\n' '{\"t\":\"done\"}'\n"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning() && !model.sections().isEmpty(); }));
    settle();
    OverviewView *overview = window.detail()->overview();
    ASSERT_EQ(window.detail()->currentPage(), overview);

    // The leftmost ink on the heading's line of the page.
    const auto headingStart = [&](QWidget *heading) {
        const QImage image = picture();
        const QRect line = areaOf(heading);
        const QColor background = image.pixelColor(areaOf(overview).left() + 1, line.center().y());
        for (int x = areaOf(overview).left(); x < line.right(); ++x) {
            for (int y = line.top(); y <= line.bottom(); ++y) {
                if (distance(image.pixelColor(x, y), background) > 60)
                    return x;
            }
        }
        return -1;
    };
    ASSERT_TRUE(overview->auditingTitle()->isVisible());
    const int auditing = headingStart(overview->auditingTitle());

    release(u"go"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    ASSERT_TRUE(overview->sectionsTitle()->isVisible());
    const int heading = headingStart(overview->sectionsTitle());

    ASSERT_GT(heading, areaOf(overview).left());
    // "A" and "O" differ in their side bearing by a pixel at most.
    EXPECT_NEAR(auditing, heading, 2);
}

TEST_F(FrameLookTest, DuringAnAuditTheOverviewHeaderIsDimmedOnceAndTakesNoClicks)
{
    script(kReport.section(u'\n', 0, 5) + u'\n' + waitLine(u"go"_s) + u"printf '%s\\n' '{\"t\":\"done\"}'\n"_s);
    OverviewView *overview = window.detail()->overview();
    QuickActions *actions = overview->header()->quickActions();

    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning() && !model.sections().isEmpty(); }));
    const QImage running = picture();
    const QRect area = areaOf(actions);
    // What shows through the dimmed header: the page beside the quick actions.
    const QColor page = running.pixelColor(area.left() - 6, area.center().y());
    // The banners above the page may differ; the quick actions are compared where each picture has them.

    // Clicks on the wizard card do nothing while the audit runs.
    Card *wizard = actions->findChild<Card *>();
    ASSERT_NE(wizard, nullptr);
    clickOn(wizard);
    EXPECT_FALSE(model.showWizard());

    release(u"go"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    const QImage idle = picture();
    ASSERT_EQ(areaOf(actions).size(), area.size());
    const QPoint shift = areaOf(actions).topLeft() - area.topLeft();

    // One dimming: every pixel of the quick actions, text and badge alike, is the idle picture at
    // the header's opacity over the page.
    int worst = 0;
    QPoint where;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor idlePixel = idle.pixelColor(QPoint(x, y) + shift);
            const QColor expected = QColor::fromRgbF(float(0.6 * idlePixel.redF() + 0.4 * page.redF()),
                                                     float(0.6 * idlePixel.greenF() + 0.4 * page.greenF()),
                                                     float(0.6 * idlePixel.blueF() + 0.4 * page.blueF()));
            if (const int off = distance(running.pixelColor(x, y), expected); off > worst) {
                worst = off;
                where = {x, y};
            }
        }
    }
    EXPECT_LE(worst, 6) << "at " << where.x() << "," << where.y();

    // After the audit the wizard opens again.
    clickOn(wizard);
    EXPECT_TRUE(model.showWizard());
}

TEST_F(FrameLookTest, TheOverviewScrollsAsOneColumnUnderThePagesWidthRule)
{
    script(kReport);
    audit();
    OverviewView *overview = window.detail()->overview();

    // At the smallest window, with the access banner on show, the figures scroll away with the list.
    window.resize(window.minimumSize());
    settle();
    ASSERT_EQ(window.detail()->currentPage(), overview);
    // Nothing is cut at the right: the sidebar gave way to the page.
    EXPECT_EQ(window.sidebar()->width(), Sidebar::idealWidth);
    EXPECT_LE(overview->column()->width(), overview->scrollArea()->viewport()->width());
    EXPECT_TRUE(overview->column()->isAncestorOf(overview->header()));
    EXPECT_TRUE(overview->column()->isAncestorOf(overview->sectionsTitle()));
    QScrollBar *scroll = overview->scrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    const int headerTop = overview->header()->mapTo(overview, QPoint(0, 0)).y();
    scroll->setValue(scroll->maximum());
    EXPECT_LT(overview->header()->mapTo(overview, QPoint(0, 0)).y(), headerTop - scroll->maximum() / 2);
    scroll->setValue(0);

    // At full width every page keeps to the same column, starting at the same place: the
    // overview's figures line up with the other pages' headers.
    window.resize(1920, 1200);
    settle();
    EXPECT_EQ(overview->column()->width(), PageColumn::maximumWidth);
    const QRect figures = areaOf(overview->header());
    for (const QString &selection : {u"Mail and documents"_s, u"cleanup"_s, u"search"_s}) {
        model.setSelection(selection);
        settle();
        auto *header = window.detail()->currentPage()->findChild<PageHeader *>();
        ASSERT_NE(header, nullptr) << selection.toStdString();
        EXPECT_EQ(areaOf(header).width(), figures.width()) << selection.toStdString();
        EXPECT_EQ(areaOf(header).left(), figures.left()) << selection.toStdString();
    }
}

TEST_F(FrameLookTest, SidebarTitlesAreWholeUnlessTheyCannotBe)
{
    script(kReport);
    audit();
    settle();
    const int sidebar = window.sidebar()->width();
    EXPECT_GE(sidebar, Sidebar::idealWidth);

    const struct
    {
        QString tag;
        bool cut;
    } cases[] = {
        {u"remove-app"_s, false},
        {u"addresses"_s, false},
        {u"hand-over"_s, false},
        {u"Recent items and window state"_s, false},
        {u"Mail and documents"_s, false},
        {u"Remembered Wi-Fi networks and other places with a title far too long for any sidebar"_s, true},
    };
    for (const auto &c : cases) {
        SidebarLabel *label = row(c.tag);
        ASSERT_NE(label, nullptr) << c.tag.toStdString();
        auto *title = label->findChild<ElidedLabel *>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->isElided(), c.cut) << c.tag.toStdString();
        EXPECT_EQ(title->toolTip(), c.cut ? title->text() : QString()) << c.tag.toStdString();
        // The badge stays inside the sidebar, in line with every other row's.
        EXPECT_EQ(areaOf(label->accessory()).right(), areaOf(row(u"by-hand"_s)->accessory()).right());
    }
}

TEST_F(FrameLookTest, ManySectionsDoNotNarrowTheSidebarsRows)
{
    QString lines = u"printf '%s\\n' '{\"t\":\"meta\",\"date\":\"2025-03-14 09:26\",\"macos\":\"14.4\"}'\n"_s;
    for (int i = 0; i < 40; ++i)
        lines += u"printf '%s\\n' '{\"t\":\"section\",\"title\":\"Place %1\"}'\n"
                 u"printf '%s\\n' '{\"t\":\"row\",\"label\":\"Row\",\"value\":\"1\",\"status\":\"found\"}'\n"_s.arg(i);
    script(lines + u"printf '%s\\n' '{\"t\":\"done\"}'\n"_s);
    window.resize(window.minimumSize());
    const int before = areaOf(row(u"by-hand"_s)->accessory()).right();
    audit();
    settle();
    Sidebar *sidebar = window.sidebar();
    ASSERT_LT(sidebar->viewport()->height(), sidebar->visualItemRect(sidebar->itemForTag(u"Place 39"_s)).bottom());
    // The list is longer than the window, and the rows keep the sidebar's whole width.
    EXPECT_EQ(sidebar->viewport()->width(), sidebar->width());
    EXPECT_EQ(areaOf(row(u"by-hand"_s)->accessory()).right(), before);
    EXPECT_EQ(areaOf(row(u"Place 0"_s)->accessory()).right(), before);
}

TEST_F(FrameLookTest, AToggleThatIsOnShowsIt)
{
    MainToolbar *toolbar = window.toolbar();
    const struct
    {
        const char *name;
        QAction *action;
    } cases[] = {{"Top Sites", toolbar->topSitesAction()}, {"Deep Scan", toolbar->deepScanAction()}};
    for (const auto &c : cases) {
        ToolbarButton *button = nullptr;
        for (ToolbarButton *candidate : toolbar->findChildren<ToolbarButton *>()) {
            if (candidate->defaultAction() == c.action)
                button = candidate;
        }
        ASSERT_NE(button, nullptr) << c.name;
        c.action->setChecked(false);
        QImage image = picture();
        const QRect area = areaOf(button);
        const QPoint pad(area.left() + 3, area.center().y());
        const QColor bar = image.pixelColor(pad);
        const QColor offInk = inkIn(image, area, bar);

        c.action->setChecked(true);
        image = picture();
        const QColor padOn = image.pixelColor(pad);
        EXPECT_GT(distance(padOn, bar), 12) << c.name << ": the pad is tinted";
        EXPECT_LE(distance(padOn, over(Theme::color(Theme::Color::Accent, 0.18), bar)), 8) << c.name;
        EXPECT_LE(distance(inkIn(image, area, padOn), Theme::color(Theme::Color::Accent)), 40)
            << c.name << ": the symbol and title in the accent colour";
        EXPECT_GT(distance(offInk, Theme::color(Theme::Color::Accent)), 60) << c.name;
        c.action->setChecked(false);
    }
}

} // namespace

namespace {

TEST_F(FrameLookTest, TheSidebarsTintFollowsTheScheme)
{
    window.resize(1120, 900);
    QList<int> lightness;
    for (Theme::Scheme scheme : {Theme::Scheme::Dark, Theme::Scheme::Light}) {
        Theme::apply(scheme);
        const QImage image = picture();
        // Below the last row, and on the page beside it.
        const QRect sidebar = areaOf(window.sidebar());
        const QColor tint = image.pixelColor(sidebar.center().x(), sidebar.bottom() - 4);
        const QColor page = image.pixelColor(areaOf(window.detail()).center().x(), sidebar.bottom() - 4);
        EXPECT_GT(distance(tint, page), 4) << "the sidebar stands apart from the page";
        lightness.append(tint.lightness());
    }
    EXPECT_LT(lightness.at(0), lightness.at(1)) << "the tint changed with the scheme";
}

} // namespace
