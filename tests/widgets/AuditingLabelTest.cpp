/*
 * Tests AuditingLabel, which shows its words followed by zero to three dots that advance every 450
 * ms and repeat every 1800 ms. The dot count is taken from the time elapsed since a fixed
 * reference moment, so every time zone shows the same dots for one instant. Reduce motion swaps
 * the dots for a single ellipsis character. The label's size hint leaves room for three dots, and
 * its accessible name is the words alone.
 */
#include "widgets/AuditingLabel.h"
#include "widgets/Theme.h"

#include <QAccessible>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The tests count milliseconds from this moment, so each case knows its place in the 1800 ms
// cycle.
const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

QDateTime at(qint64 ms)
{
    return reference.addMSecs(ms);
}

} // namespace

TEST(AuditingLabel, DotsCountUpEveryStepFromTheReferenceDate)
{
    const struct
    {
        qint64 ms;
        const char *shown;
    } cases[] = {
        {0, "Auditing"},       {449, "Auditing"},    {450, "Auditing."},  {899, "Auditing."},
        {900, "Auditing.."},   {1350, "Auditing..."}, {1799, "Auditing..."}, {1800, "Auditing"},
        {1800 + 450, "Auditing."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuditingLabel::shownText(QStringLiteral("Auditing"), at(c.ms), false), QString::fromLatin1(c.shown))
            << c.ms;
    // Decades on, one moment gives the same dots however its time zone is written: 26 years of
    // 365 days are a whole number of cycles, so 900 ms later two dots show.
    const QDateTime later = at(qint64(26) * 365 * 86400 * 1000 + 900);
    for (const QDateTime &moment : {later.toUTC(), later.toTimeZone(QTimeZone("Asia/Tokyo")),
                                    later.toOffsetFromUtc(-5 * 3600), later.toLocalTime()})
        EXPECT_EQ(AuditingLabel::dotCount(moment), 2) << moment.toString(Qt::ISODateWithMs).toStdString();
    // A moment before the reference must still yield a count that is not negative.
    EXPECT_GE(AuditingLabel::dotCount(at(-1)), 0);
}

TEST(AuditingLabel, ReduceMotionShowsOneFixedEllipsis)
{
    for (qint64 ms : {0, 450, 900, 1350})
        EXPECT_EQ(AuditingLabel::shownText(QStringLiteral("Auditing"), at(ms), true), QStringLiteral("Auditing…"));
    // With empty text only the ellipsis or the dots remain.
    EXPECT_EQ(AuditingLabel::shownText(QString(), at(0), true), QStringLiteral("…"));
    EXPECT_EQ(AuditingLabel::shownText(QString(), at(1350), false), QStringLiteral("..."));
}

TEST(AuditingLabel, KeepsItsWidthAndReadsAsTheWordsAlone)
{
    // The width must hold the words with all three dots, so the label does not change width as
    // they count.
    AuditingLabel label(QStringLiteral("Auditing"));
    const QFontMetrics fm = label.fontMetrics();
    EXPECT_GE(label.sizeHint().width(), fm.horizontalAdvance(QStringLiteral("Auditing...")));
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Auditing"));
    label.setText(QStringLiteral("Prüfen"));
    EXPECT_EQ(label.accessibleName(), QStringLiteral("Prüfen"));
    EXPECT_GE(label.sizeHint().width(), fm.horizontalAdvance(QStringLiteral("Prüfen...")));
}
