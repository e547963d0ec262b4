// Renders the widget kit and the page header in light and dark. Set VELLUMARK_GALLERY_DIR to keep
// the PNGs for a look; otherwise they go to a temporary folder.
#include "widgets/AuditingLabel.h"
#include "widgets/PageHeader.h"
#include "widgets/PageTint.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/Card.h"
#include "widgets/CheckRow.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/PlainLabel.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds one 720-pixel-wide page that holds every kit widget in a single column. The returned
// pointer owns the page, and every widget added through a layout becomes the page's child, so
// destroying the page frees them all.
std::unique_ptr<QWidget> buildGallery()
{
    auto page = std::make_unique<QWidget>();
    // Painting the Base role behind the page gives the rendered image a known background, which
    // the contrast count in the test compares each sampled pixel against.
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    // The intro text is long on purpose: if PageHeader fails to give it the height its wrapping
    // needs, layoutProblems reports the label as cut.
    column->addWidget(new PageHeader(
        QStringLiteral("Download history"), QStringLiteral("arrow.down.circle"), PageTint::audit,
        QStringLiteral("Every file you download is recorded with the address it came from. This explanation is "
                       "long on purpose, so it must wrap onto several lines and push what follows down instead "
                       "of being cut off with an ellipsis.")));
    // A header built with no intro text, shown next to the one that has it.
    column->addWidget(new PageHeader(QStringLiteral("Clean Up"), QStringLiteral("trash"), PageTint::cleanUp));

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(new StatTile(QStringLiteral("14"), QStringLiteral("places with traces"), QStringLiteral("scope")));
    tiles->addWidget(new StatTile(QStringLiteral("1.23 GB"), QStringLiteral("could be freed in Clean Up"),
                                  QStringLiteral("arrow.down.right.circle")));
    tiles->addWidget(new StatTile(QStringLiteral("212.4 GB"), QStringLiteral("free on this Mac"), QStringLiteral("internaldrive")));
    column->addLayout(tiles);

    auto *wizard = new Card;
    wizard->setGradient(Theme::Color::Blue, 0.14, Theme::Color::Purple, 0.10);
    wizard->setRadius(12);
    // A clickable card, so the gallery also draws the look a card has when it takes clicks.
    wizard->setClickable(true);
    QLabel *headline = PlainLabel::make(QStringLiteral("Clean Up Wizard"), Theme::TextStyle::Headline);
    QLabel *detail = PlainLabel::wrapping(
        QStringLiteral("Choose what to clear, check the list, and see the space freed, in three steps."),
        Theme::TextStyle::Callout);
    Theme::setTextColor(detail, Theme::Color::Secondary);
    wizard->content()->addWidget(headline);
    wizard->content()->addWidget(detail);
    column->addWidget(wizard);

    auto *outcome = new Card;
    outcome->setFill(Theme::Color::Green, 0.08);
    outcome->setOutline(Theme::Color::Green, 0.25);
    auto *done = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Safari history"));
    done->setColor(Theme::Color::Green);
    // The second text holds an HTML tag, so a label that reads markup shows different text and
    // layoutProblems flags its format.
    auto *failed = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"),
                                   QStringLiteral("Chrome cookies: Operation not permitted <b>not bold</b>"));
    failed->setColor(Theme::Color::Orange);
    outcome->content()->addWidget(done);
    outcome->content()->addWidget(failed);
    column->addWidget(outcome);

    auto *badges = new QHBoxLayout;
    badges->setSpacing(10);
    auto *every = new CapsuleBadge(QStringLiteral("Reads every site"), Theme::Color::Orange, QStringLiteral("eye.fill"));
    badges->addWidget(every);
    badges->addWidget(new LinkButton(QStringLiteral("Read more on example.com"), QStringLiteral("arrow.up.right.square")));
    badges->addWidget(new SegmentedControl({QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks")}));
    badges->addWidget(new Spinner);
    auto *auditing = new AuditingLabel(QStringLiteral("Auditing"));
    Theme::setTextColor(auditing, Theme::Color::Secondary);
    badges->addWidget(auditing);
    auto *lock = new SymbolView(QStringLiteral("lock.fill"));
    lock->setColor(Theme::Color::Yellow);
    badges->addWidget(lock);
    // The trailing stretch takes the spare width, which keeps the badges, link, control, spinner,
    // label and lock at their own size hints.
    badges->addStretch(1);
    column->addLayout(badges);

    auto *check = new CheckRow(QStringLiteral("Browsers and cookies"),
                               QStringLiteral("Histories, cookies, caches and site data of every browser on this Mac, "
                                              "which is a long line that wraps."));
    check->setChecked(true);
    column->addWidget(check);
    auto *path = new ElidedLabel(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/History and a "
                                                "very long remainder that cannot fit on one line of this gallery"));
    // ElideMiddle keeps both the start and the end of the path, and layoutProblems deliberately
    // skips its narrower-than-needed check for ElidedLabel.
    path->setElideMode(Qt::ElideMiddle);
    column->addWidget(path);
    column->addWidget(new QPushButton(QStringLiteral("Run Audit")));
    column->addStretch(1);

    // Pages stand in a scroll area that gives them the height their wrapped text needs.
    page->resize(720, page->heightForWidth(720));
    return page;
}

// Showing the page starts each header's entrance animation, so the jump to each animation's end
// must come after show() and processEvents(). The final activate() gives every child its current
// geometry before layoutProblems measures it.
void settle(QWidget &page)
{
    page.show();
    QApplication::processEvents();
    for (auto *header : page.findChildren<PageHeader *>())
        header->entrance()->setCurrentTime(header->entrance()->duration());
    page.layout()->activate();
}

// What is wrong with the layout as drawn: a text cut short, a child outside its parent, siblings
// laid over each other.
QStringList layoutProblems(const QWidget &root)
{
    QStringList problems;
    // Builds a readable name from the class name and the accessible name, for example "CheckRow "
    // when no accessible name is set.
    const auto name = [](const QWidget *w) {
        return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->accessibleName();
    };
    for (const QWidget *w : root.findChildren<QWidget *>()) {
        // Only visible, non-window children are checked. A non-window child always has a parent
        // widget, so the parent is never null below.
        if (!w->isVisible() || w->isWindow())
            continue;
        const QWidget *parent = w->parentWidget();
        // geometry() is in the parent's coordinates, so it is compared with the parent's own
        // rect().
        if (!parent->rect().contains(w->geometry()))
            problems << name(w) + QStringLiteral(" spills outside its parent");
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            // Any format other than PlainText, AutoText included, is reported, since those formats
            // can render tags.
            if (label->textFormat() != Qt::PlainText)
                problems << QStringLiteral("label may read markup: ") + label->text();
            // A wrapping label needs the height that heightForWidth gives at its current width. A
            // single-line label needs its whole size hint, and its width is checked as well.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            if (label->height() < needed || (!label->wordWrap() && label->width() < label->sizeHint().width()))
                problems << QStringLiteral("label cut: ") + label->text();
        }
        // ElidedLabel is exempt because it is meant to be narrower than its text, shortening it
        // with an ellipsis.
        if (!qobject_cast<const ElidedLabel *>(w) && w->width() < w->minimumSizeHint().width())
            problems << name(w) + QStringLiteral(" narrower than it needs");
        for (const QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Comparing the pointers lets only one of the two widgets in each overlapping pair
            // report it, so every overlap appears once.
            if (sibling != w && sibling->isVisible() && !sibling->isWindow() && sibling < w
                && sibling->geometry().intersects(w->geometry()))
                problems << name(w) + QStringLiteral(" overlaps ") + name(sibling);
        }
    }
    return problems;
}

// Runs once per colour scheme. TearDown puts the scheme back to Light so the tests that follow do
// not inherit Dark.
class GalleryTest : public testing::TestWithParam<Theme::Scheme>
{
protected:
    void TearDown() override { Theme::apply(Theme::Scheme::Light); }
};

} // namespace

TEST_P(GalleryTest, RendersTheKitWithoutClippingOrOverlap)
{
    Theme::apply(GetParam());
    auto page = buildGallery();
    settle(*page);
    const QStringList problems = layoutProblems(*page);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    // A 2x image with device pixel ratio 2 makes render() paint at double resolution in the page's
    // own coordinates. For the 720-wide page this gives a 1440-pixel-wide image.
    QImage image(page->size() * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    page->render(&image);

    // Text and surfaces contrast: the page holds both its background and clearly darker or lighter ink.
    const QColor background = page->palette().color(QPalette::Base);
    // Only every third pixel in each direction is sampled. A sample counts as ink when its
    // lightness, on the 0–255 scale, differs from the background's by more than 120.
    int ink = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            ink += qAbs(image.pixelColor(x, y).lightness() - background.lightness()) > 120 ? 1 : 0;
    }
    EXPECT_GT(ink, 200);

    // QTemporaryDir deletes its folder when it goes out of scope, so images saved there are gone
    // once the test ends. Only the environment variable keeps them.
    QTemporaryDir temp;
    const QString folder = qEnvironmentVariableIsSet("VELLUMARK_GALLERY_DIR")
        ? qEnvironmentVariable("VELLUMARK_GALLERY_DIR")
        : temp.path();
    // mkpath creates the chosen folder and any missing parents, so a variable naming a folder that
    // does not yet exist still works.
    QDir().mkpath(folder);
    const QString file = folder + (GetParam() == Theme::Scheme::Dark ? QStringLiteral("/kit-dark.png") : QStringLiteral("/kit-light.png"));
    EXPECT_TRUE(image.save(file));
}

// The name generator adds "Light" or "Dark" to each test's name instead of the default numeric
// index.
INSTANTIATE_TEST_SUITE_P(Schemes, GalleryTest, testing::Values(Theme::Scheme::Light, Theme::Scheme::Dark),
                         [](const testing::TestParamInfo<Theme::Scheme> &p) { return p.param == Theme::Scheme::Dark ? "Dark" : "Light"; });
