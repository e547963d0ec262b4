/*
 * Tests the pure helpers behind search filtering. SearchTerms::from splits typed text into terms.
 * SearchFilter decides whether a date falls in a period, maps periods to raw values and labels,
 * dates a ReportItem from its count text or else its path, and finds a site from the rightmost web
 * address in its text. Every case passes its inputs explicitly, including the current time, so
 * results do not depend on the clock.
 */
#include "tools/SearchFilter.h"
#include "tools/SearchTerms.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Period = SearchFilter::Period;

namespace {

TEST(SearchTerms, TypedTextBecomesPlainLowerCaseTermsEachOnce)
{
    const struct
    {
        QString typed;
        QStringList terms;
    } cases[] = {
        {u" Cookie, COOKIE ,tracker\nx, trip-notes.old "_s, {u"cookie"_s, u"tracker"_s, u"trip-notes.old"_s}},
        {u",,\n\r\u2028a,b, é ,ü"_s, {}},
        // Letters beyond ASCII and signs vanish before trimming; inner blanks stay.
        {u"Café_Crème,  two  words ,my_file"_s, {u"cafcrme"_s, u"two  words"_s, u"myfile"_s}},
        // A leading hyphen is part of the term, never an option of its own.
        {u"-rf,.hidden-"_s, {u"-rf"_s, u".hidden-"_s}},
        {u"a'b;%"_s, {u"ab"_s}},
        {u"one\u0085two\u2029three\u000Bfour"_s, {u"one"_s, u"two"_s, u"three"_s, u"four"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchTerms::from(c.typed), c.terms) << c.typed.toStdString();
}

TEST(SearchFilter, PeriodsAreShownByAgeAtTheirEdges)
{
    const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());
    // A negative argument gives a date in the future.
    const auto ago = [&now](qint64 seconds) { return std::optional<QDateTime>(now.addSecs(-seconds)); };
    const struct
    {
        Period period;
        std::optional<QDateTime> date;
        bool shown;
    } cases[] = {
        {Period::any, std::nullopt, true},       {Period::week, std::nullopt, false},
        {Period::older, std::nullopt, false},    {Period::week, ago(604800), true},
        {Period::week, ago(604801), false},      {Period::month, ago(2678400), true},
        {Period::month, ago(2678401), false},    {Period::year, ago(31536000), true},
        {Period::year, ago(31536001), false},    {Period::older, ago(31536000), false},
        {Period::older, ago(31536001), true},    {Period::week, ago(-3600), true},
        {Period::year, ago(-3600), true},        {Period::older, ago(-3600), false},
        {Period::any, ago(99999999), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchFilter::shows(c.period, c.date, now), c.shown)
            << SearchFilter::rawValue(c.period).toStdString() << " " << (c.date ? c.date->secsTo(now) : -1);
}

TEST(SearchFilter, PeriodsKeepTheirRawValuesAndOrder)
{
    QStringList raw;
    for (Period period : SearchFilter::allPeriods()) {
        raw << SearchFilter::rawValue(period);
        EXPECT_EQ(SearchFilter::periodFrom(SearchFilter::rawValue(period)), period);
    }
    EXPECT_EQ(raw, (QStringList{u"any"_s, u"week"_s, u"month"_s, u"year"_s, u"older"_s}));
    // Matching is exact: case, surrounding blanks and unknown words all fail.
    for (const QString &text : {u"Week"_s, u" week"_s, u""_s, u"day"_s})
        EXPECT_FALSE(SearchFilter::periodFrom(text)) << text.toStdString();
    EXPECT_EQ(SearchFilter::label(Period::older), u"Over a year ago"_s);
    EXPECT_FALSE(SearchFilter{}.isActive());
    EXPECT_TRUE((SearchFilter{u"Downloads"_s, Period::any}.isActive()));
    // Filter text compares case-sensitively.
    EXPECT_NE((SearchFilter{u"Downloads"_s, Period::any}), (SearchFilter{u"downloads"_s, Period::any}));
}

TEST(SearchFilter, DatesComeFromADayCountElseFromThePath)
{
    TempHome home;
    const QString file = home.path(u"Documents/notes.txt"_s);
    const QDateTime modified = QDateTime(QDate(2023, 5, 4), QTime(8, 30), QTimeZone::utc());
    Fixture::writeFile(file, "x", modified);
    // A day count gives local midnight, not UTC.
    const QDateTime midnight = QDate(2024, 2, 29).startOfDay();
    // A link is dated by itself, not by what it points at, even when that is gone.
    const QString link = home.path(u"Documents/link.txt"_s);
    const QString dangling = home.path(u"Documents/dangling.txt"_s);
    const QDateTime linked = QDateTime(QDate(2021, 7, 8), QTime(9, 15), QTimeZone::utc());
    const QDateTime left = QDateTime(QDate(2022, 1, 2), QTime(3, 45), QTimeZone::utc());
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(QFile::link(home.path(u"gone.txt"_s), dangling));
    Fixture::setOwnModified(link, linked);
    Fixture::setOwnModified(dangling, left);

    const struct
    {
        QString count;
        std::optional<QString> path;
        std::optional<QDateTime> date;
    } cases[] = {
        {u"2024-02-29"_s, file, midnight},          // the count wins over the path
        {u"2024-13-01"_s, file, std::nullopt},      // date-shaped but no date: the path is not asked
        {u" 2024-02-29"_s, file, modified},         // anything around it: not a date
        {u"2024-02-29 10:00"_s, file, modified},
        {u"2024-02-29\n"_s, file, modified},       // a line break after it is something after it
        {u""_s, link, linked},
        {u""_s, dangling, left},
        {u"3 visits"_s, std::nullopt, std::nullopt},
        {u""_s, home.path(u"gone.txt"_s), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(printable(c.count) + " " + printable(c.path.value_or(QString())));
        const std::optional<QDateTime> date = SearchFilter::date(ReportItem{{}, c.count, u"x"_s, c.path});
        EXPECT_EQ(date.has_value(), c.date.has_value());
        if (date && c.date) {
            // Milliseconds are compared so that local and UTC forms of one instant count as equal.
            EXPECT_EQ(date->toMSecsSinceEpoch(), c.date->toMSecsSinceEpoch());
        }
    }
}

TEST(SearchFilter, TheSiteIsTheHostOfTheRightmostWebAddress)
{
    const struct
    {
        QString text;
        std::optional<QString> path;
        std::optional<QString> site;
    } cases[] = {
        {u"Example Domain https://www.example.com/a?b=1"_s, std::nullopt, u"example.com"_s},
        {u"from http://one.org/ via https://two.net/x"_s, std::nullopt, u"two.net"_s},
        // The last address decides, even when it is no usable host.
        {u"https://one.org/ then https://"_s, std::nullopt, std::nullopt},
        {u"HTTPS://upper.org/"_s, std::nullopt, std::nullopt},
        {u"(https://paren.org/)"_s, std::nullopt, std::nullopt},
        // A tab does not separate: the piece starts with the word before it.
        {u"see\thttps://tab.org/"_s, std::nullopt, std::nullopt},
        {u"report.pdf https://dl.example.com/f.pdf"_s, u"/Users/ann/Downloads/report.pdf"_s, std::nullopt},
        {u"no address here"_s, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchFilter::site(ReportItem{{}, {}, c.text, c.path}), c.site) << c.text.toStdString();
}

} // namespace
