/*
 * Tests PageHeader's entrance animation. Before it is first shown, the badge sits at scale 0.85
 * and opacity 0. Showing starts the entrance, which brings both to 1.0. Only a changed title
 * replays it, and hiding makes the header forget it appeared. Other tests cover wrapping of a long
 * plain-text intro with a badge fixed at 64 by 64, and setting or removing the intro widget.
 * finishEntrance jumps to the animation's end rather than waiting for it.
 */
#include "widgets/PageHeader.h"
#include "widgets/PageTint.h"

#include <QApplication>
#include <QLabel>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

void finishEntrance(PageHeader &header)
{
    // Setting the current time to the duration applies the final frame synchronously.
    header.entrance()->setCurrentTime(header.entrance()->duration());
}

PageHeader *makeHeader(QWidget &window, const QString &title)
{
    // The header is the window's child, so it is shown along with the window. It has not appeared
    // yet when this returns.
    auto *header = new PageHeader(title, QStringLiteral("trash"), PageTint::cleanUp,
                                  QStringLiteral("Clears what you choose."), &window);
    window.resize(600, 200);
    return header;
}

} // namespace

TEST(PageHeader, FirstAppearanceGrowsTheBadgeInFromHiddenToFull)
{
    QWidget window;
    PageHeader *header = makeHeader(window, QStringLiteral("Clean Up"));
    EXPECT_FALSE(header->hasAppeared());
    EXPECT_DOUBLE_EQ(header->badgeScale(), 0.85);
    EXPECT_DOUBLE_EQ(header->badgeOpacity(), 0.0);

    window.show();
    EXPECT_TRUE(header->hasAppeared());
    EXPECT_EQ(header->entrance()->state(), QAbstractAnimation::Running);
    finishEntrance(*header);
    EXPECT_DOUBLE_EQ(header->badgeScale(), 1.0);
    EXPECT_DOUBLE_EQ(header->badgeOpacity(), 1.0);
}

TEST(PageHeader, OnlyANewTitlePlaysTheEntranceAgain)
{
    QWidget window;
    PageHeader *header = makeHeader(window, QStringLiteral("Download history"));
    window.show();
    finishEntrance(*header);

    header->setTint(PageTint::audit);
    header->setIntroText(QStringLiteral("Another explanation."));
    // A new tint, a new intro and the same title again all leave the finished entrance alone.
    header->setTitle(QStringLiteral("Download history"));
    EXPECT_DOUBLE_EQ(header->badgeOpacity(), 1.0);
    EXPECT_NE(header->entrance()->state(), QAbstractAnimation::Running);

    header->setTitle(QStringLiteral("Safari"));
    EXPECT_EQ(header->entrance()->state(), QAbstractAnimation::Running);
    // Right after a restart the badge is still fading in, below full opacity.
    EXPECT_LT(header->badgeOpacity(), 1.0);
    finishEntrance(*header);

    // Leaving the screen forgets the entrance; coming back plays it again.
    header->hide();
    // Hiding clears hasAppeared, so the next show plays the entrance again.
    EXPECT_FALSE(header->hasAppeared());
    header->show();
    EXPECT_EQ(header->entrance()->state(), QAbstractAnimation::Running);
}

TEST(PageHeader, LongIntroWrapsAndTheBadgeKeepsItsSize)
{
    QWidget window;
    const QString longText = QStringLiteral("A long explanation that goes on. ").repeated(20);
    PageHeader *header = makeHeader(window, QStringLiteral("A title long enough to wrap onto a second line here"));
    header->setIntroText(longText);
    // The header is sized to the height its wrapped text needs at 500 pixels before it is shown.
    header->resize(500, header->heightForWidth(500));
    window.show();
    auto *intro = qobject_cast<QLabel *>(header->intro());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->textFormat(), Qt::PlainText);
    EXPECT_TRUE(intro->wordWrap());
    EXPECT_EQ(intro->text(), longText);
    // The same text wraps onto more lines at 500 pixels than at 1200, so the narrower header is
    // taller.
    EXPECT_GT(header->heightForWidth(500), header->heightForWidth(1200));
    EXPECT_EQ(header->badge()->size(), QSize(64, 64));
}

TEST(PageHeader, AnAbsentIntroLeavesTheTitleAlone)
{
    QWidget window;
    // Passing nullptr for the intro leaves the title as the header's only label.
    auto *header = new PageHeader(QStringLiteral("Keyboard"), QStringLiteral("keyboard"), PageTint::audit, nullptr, &window);
    window.show();
    EXPECT_EQ(header->intro(), nullptr);
    EXPECT_EQ(header->findChildren<QLabel *>().size(), 1);
    EXPECT_EQ(header->badge()->size(), QSize(64, 64));

    auto *replacement = new QLabel(QStringLiteral("Text"));
    header->setIntro(replacement);
    EXPECT_EQ(header->intro(), replacement);
    // Setting a null intro takes the replacement out of the header's labels, leaving just the
    // title.
    header->setIntro(nullptr);
    EXPECT_EQ(header->findChildren<QLabel *>().size(), 1);
}
