/*
 * Unit tests for single kit widgets: outside text stays plain, labels elide, and rows, segmented
 * controls, cards and links respond to synthesized clicks and keys. Further tests check that the
 * spinner runs only while shown, that badges fit their text, that digits in figures keep one
 * width, and that a figure rolls to a new value only when motion is allowed. Clicks come from the
 * click fixture and waits from waitFor. The reduce-motion setting in Theme is global, so a test
 * that changes it sets it back.
 */
#include "fixtures/MouseClick.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/Card.h"
#include "widgets/CheckRow.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureLabel.h"
#include "widgets/FigureText.h"
#include "widgets/LinkButton.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include "fixtures/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Sends only a KeyPress, with no release, straight to the widget and synchronously, so no focus is
// needed.
void key(QWidget *widget, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// Holds a tag, an ampersand and a link, so any label that reads rich text would change either the
// shown text or its format.
const QString markup = QStringLiteral("<b>bold</b> & <a href=\"x\">link</a>");

} // namespace

TEST(Kit, OutsideTextIsShownAsWrittenNeverAsMarkup)
{
    StatTile tile(markup, markup, QStringLiteral("scope"));
    SymbolLabel symbolLabel(QStringLiteral("folder"), markup);
    CheckRow row(markup, markup);
    // Each owner must contain at least one QLabel, and every label in it must show the markup
    // string unchanged as plain text.
    for (QWidget *owner : std::initializer_list<QWidget *>{&tile, &symbolLabel, &row}) {
        const QList<QLabel *> labels = owner->findChildren<QLabel *>();
        ASSERT_FALSE(labels.isEmpty());
        for (const QLabel *label : labels) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text(), markup);
        }
    }
}

TEST(Kit, ElidedLabelCutsLongTextAndOffersItWhole)
{
    ElidedLabel label(QStringLiteral("/Users/alice/Library/Application Support/Some App/a very long file name.txt"));
    // At its size hint the whole text fits, so the label is not elided and sets no tooltip.
    label.resize(label.sizeHint());
    label.show();
    EXPECT_FALSE(label.isElided());
    EXPECT_TRUE(label.toolTip().isEmpty());

    // At 80 pixels wide the text must be elided, and the tooltip then offers the full text.
    label.resize(80, label.height());
    EXPECT_TRUE(label.isElided());
    EXPECT_EQ(label.toolTip(), label.text());
    // The minimum width stays below 80 so a layout can shrink the label this far. Matching heights
    // keep it at a single line.
    EXPECT_LT(label.minimumSizeHint().width(), 80);
    EXPECT_EQ(label.sizeHint().height(), label.minimumSizeHint().height());
}

TEST(Kit, CheckRowTicksWhereverItIsClicked)
{
    CheckRow row(QStringLiteral("Browsers and cookies"), QStringLiteral("Histories and cookies."));
    row.resize(400, row.sizeHint().height());
    row.show();
    int toggled = 0;
    QObject::connect(&row, &CheckRow::toggled, [&toggled] { ++toggled; });
    // The click lands 10 pixels in from the right edge, to check that the whole row takes the
    // click, not just its check box.
    click(&row, QPoint(row.width() - 10, row.height() / 2));
    EXPECT_TRUE(row.isChecked());
    click(&row, QPoint(row.width() - 10, row.height() / 2));
    EXPECT_FALSE(row.isChecked());
    // toggled is emitted once for each of the two clicks.
    EXPECT_EQ(toggled, 2);
    EXPECT_EQ(row.box()->accessibleName(), QStringLiteral("Browsers and cookies"));

    row.setEnabled(false);
    // A disabled row ignores the click and stays unchecked.
    click(&row, QPoint(row.width() - 10, row.height() / 2));
    EXPECT_FALSE(row.isChecked());
}

TEST(Kit, SegmentedControlChoosesByClickAndArrows)
{
    SegmentedControl control({QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks")});
    control.resize(control.sizeHint());
    EXPECT_EQ(control.currentIndex(), 0);
    int changed = 0;
    QObject::connect(&control, &SegmentedControl::currentIndexChanged, [&changed] { ++changed; });

    // A point 5 pixels from the right edge lands in the last of the three segments, index 2.
    click(&control, QPoint(control.width() - 5, control.height() / 2));
    EXPECT_EQ(control.currentIndex(), 2);
    // Right at the last segment does not wrap around. Left then moves back to index 1.
    key(&control, Qt::Key_Right);
    EXPECT_EQ(control.currentIndex(), 2);
    key(&control, Qt::Key_Left);
    EXPECT_EQ(control.currentIndex(), 1);
    // Setting the index it already has and an out-of-range index 7 both leave it at 1. Neither
    // emits, so the count stays at 2, from the click and the Left key.
    control.setCurrentIndex(1);
    control.setCurrentIndex(7);
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_EQ(changed, 2);

    // Replacing the items resets the index to 0, or to -1 when the list is empty.
    control.setItems({QStringLiteral("One")});
    EXPECT_EQ(control.currentIndex(), 0);
    control.setItems({});
    EXPECT_EQ(control.currentIndex(), -1);
}

TEST(Kit, ClickableCardIsOneButton)
{
    Card card;
    card.resize(200, 80);
    int clicked = 0;
    QObject::connect(&card, &Card::clicked, [&clicked] { ++clicked; });
    // Until it is made clickable, a card emits nothing when clicked.
    click(&card, QPoint(10, 10));
    EXPECT_EQ(clicked, 0);

    card.setClickable(true);
    click(&card, QPoint(190, 70));
    EXPECT_EQ(clicked, 1);
    // The second point is where the release happens. At x 400 it falls outside the 200-pixel card,
    // so no click is emitted.
    click(&card, QPoint(10, 10), QPoint(400, 10)); // released outside: no click
    EXPECT_EQ(clicked, 1);
    // Space alone, sent as a KeyPress with no release, clicks the card.
    key(&card, Qt::Key_Space);
    EXPECT_EQ(clicked, 2);
}

TEST(Kit, SpinnerTurnsOnlyOnScreen)
{
    Spinner spinner;
    EXPECT_FALSE(spinner.isSpinning());
    spinner.show();
    // Spinning follows visibility: show() starts it and hide() stops it.
    EXPECT_TRUE(spinner.isSpinning());
    spinner.hide();
    EXPECT_FALSE(spinner.isSpinning());
}

TEST(Kit, BadgesAndLinksAreSizedToTheirText)
{
    CapsuleBadge badge(QStringLiteral("Reads every site"), Theme::Color::Orange, QStringLiteral("eye.fill"));
    CapsuleBadge plainBadge(QStringLiteral("Reads every site"), Theme::Color::Orange);
    const int textWidth = badge.fontMetrics().horizontalAdvance(badge.text());
    // 14 is the combined horizontal padding the badge leaves around its text.
    EXPECT_GE(plainBadge.sizeHint().width(), textWidth + 14);
    // The whole text fits between the paddings, whatever the rounding of its advance.
    for (const QString &text : {QStringLiteral("Reads every site"), QStringLiteral("name from its ID")}) {
        const CapsuleBadge sized(text, Theme::Color::Secondary);
        // Eliding to the width left after the padding must return the text whole. This holds even
        // when the text's advance has a fractional part.
        EXPECT_EQ(sized.fontMetrics().elidedText(text, Qt::ElideRight, sized.sizeHint().width() - 14), text);
    }
    EXPECT_GT(badge.sizeHint().width(), plainBadge.sizeHint().width());
    // The badge is exactly 4 pixels taller than one line of its font.
    EXPECT_EQ(badge.sizeHint().height(), badge.fontMetrics().height() + 4);

    LinkButton link(QStringLiteral("Read more on example.com"), QStringLiteral("arrow.up.right.square"));
    EXPECT_GT(link.sizeHint().width(), link.fontMetrics().horizontalAdvance(link.text()));
    int clicked = 0;
    QObject::connect(&link, &LinkButton::clicked, [&clicked] { ++clicked; });
    link.resize(link.sizeHint());
    // A press and release inside the button emit clicked once.
    click(&link, QPoint(5, 5));
    EXPECT_EQ(clicked, 1);
}

TEST(Kit, StatTileUpdatesInPlace)
{
    StatTile tile(QStringLiteral("…"), QStringLiteral("free on this Mac"), QStringLiteral("internaldrive"));
    // The figure pointer is kept so the test can check that setValue updates the same FigureText
    // instead of replacing it.
    FigureText *value = tile.figure();
    tile.setValue(QStringLiteral("212.4 GB"));
    EXPECT_EQ(tile.value(), QStringLiteral("212.4 GB"));
    EXPECT_EQ(tile.figure(), value);
}

TEST(Kit, FigureDigitsKeepOneWidth)
{
    FigureText ones(QStringLiteral("111.1 GB"));
    FigureText eights(QStringLiteral("888.8 GB"));
    // "111.1 GB" and "888.8 GB" take the same width, so digits are laid in equal cells. A shorter
    // string is still narrower.
    EXPECT_EQ(ones.sizeHint().width(), eights.sizeHint().width());
    EXPECT_LT(FigureText(QStringLiteral("11")).sizeHint().width(), ones.sizeHint().width());
}

TEST(Kit, FigureLabelsLayDigitsInTheCellsFiguresUse)
{
    const QString text = QStringLiteral("1,021.7 MB");
    FigureLabel label(text);
    FigureText figure(text);
    EXPECT_EQ(label.sizeHint().width(), figure.sizeHint().width());
    const QFontMetrics metrics = label.fontMetrics();
    // A size and a date with every digit swapped for another take the same width.
    for (const auto &[one, other] : {std::pair{QStringLiteral("1.1 GB"), QStringLiteral("8.0 GB")},
                                     std::pair{QStringLiteral("Mar 1, 2011"), QStringLiteral("Mar 8, 2098")}})
        EXPECT_EQ(FigureLabel::textWidth(metrics, one), FigureLabel::textWidth(metrics, other)) << one.toStdString();
    // A single digit is exactly one digit cell wide.
    EXPECT_EQ(FigureLabel::textWidth(metrics, QStringLiteral("1")), FigureLabel::digitCell(metrics));
}

TEST(Kit, FigureRollsANewValueIntoPlaceOnlyWhenMotionIsAllowed)
{
    for (const bool reduceMotion : {false, true}) {
        Theme::setReduceMotion(reduceMotion);
        FigureText figure(QStringLiteral("12.5 GB"));
        figure.show();
        figure.setText(QStringLiteral("13.1 GB"));
        EXPECT_EQ(figure.text(), QStringLiteral("13.1 GB"));
        // Rolling starts only when motion is allowed. In both cases the wait ends once rolling has
        // stopped.
        EXPECT_EQ(figure.isRolling(), !reduceMotion) << reduceMotion;
        EXPECT_TRUE(waitFor([&] { return !figure.isRolling(); }));
    }
    // Theme's setting is global, so it is turned back off for the tests that follow.
    Theme::setReduceMotion(false);
}
