/*
 * Checks that a ReportItem gives back the identity, count, text and optional path it was made
 * from, with or without a Utf8Arena. Items must keep their texts after their arena is destroyed,
 * moved from or moved into, and compare equal only when identity and each text agree.
 */
#include "report/ReportItem.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// One test input; path is optional, so an empty path and no path are separate cases.
struct Texts
{
    const char *name;
    QString count;
    QString text;
    std::optional<QString> path;
};

// Texts of every width UTF-8 has, and the edges of where one text ends and the next starts.
const Texts kTexts[] = {
    {"plain", u"12"_s, u"news.example.org"_s, u"/Users/ann/Downloads/report.pdf"_s},
    {"no count, no path", {}, u"x"_s, std::nullopt},
    {"an empty path is a path", {}, u"x"_s, u""_s},
    {"all empty", {}, {}, std::nullopt},
    {"two, three and four bytes", u"\u00e9"_s, u"\u2014 \u65e5\u672c"_s, u"/tmp/\U0001F600.txt"_s},
    {"nulls inside", QStringView(u"1\0" "2", 3).toString(), QStringView(u"a\0b", 3).toString(),
     QStringView(u"\0", 1).toString()},
    {"byte order marks stay", u"\uFEFF"_s, u"\uFEFF\uFEFFx"_s, u"\uFEFF"_s},
};

void expectReadsBack(const ReportItem &item, const Texts &texts)
{
    EXPECT_EQ(item.count(), texts.count) << texts.name;
    EXPECT_EQ(item.text(), texts.text) << texts.name;
    EXPECT_EQ(item.path(), texts.path) << texts.name;
    EXPECT_EQ(item.hasPath(), texts.path.has_value()) << texts.name;
}

TEST(ReportItem, ReadsBackWhatItWasMadeOfAloneOrInAnArena)
{
    Utf8Arena arena;
    // Each input is made once without an arena and once in the shared one.
    for (Utf8Arena *kept : {static_cast<Utf8Arena *>(nullptr), &arena}) {
        for (const Texts &texts : kTexts) {
            const QUuid id = QUuid::createUuid();
            const ReportItem item(id, texts.count, texts.text, texts.path, kept);
            EXPECT_EQ(item.id(), id);
            expectReadsBack(item, texts);
        }
    }
    // What is absent reads as the null string, as the line reader gives it.
    EXPECT_TRUE(ReportItem({}, {}, u"x"_s, std::nullopt, &arena).count().isNull());
}

TEST(ReportItem, ItemsOfOneArenaStayApartAndOutliveIt)
{
    // Enough items for many blocks, some long enough for an array of their own.
    QList<Texts> made;
    QList<ReportItem> items;
    {
        // The arena is destroyed at the closing brace, before any item is read back.
        auto arena = std::make_unique<Utf8Arena>();
        for (int i = 0; i < 6000; ++i) {
            // Every i with i % 500 == 7 (twelve items) gets 9000 copies of a two-byte character,
            // 18000 bytes of UTF-8. The rest are short, and every third item has no path.
            const QString text = i % 500 == 7 ? QString(9000, QChar(u'\u00e9')) : u"site %1 \u2014 caf\u00e9"_s.arg(i);
            made.append({"many", QString::number(i), text,
                         i % 3 == 0 ? std::nullopt : std::optional(u"/Users/ann/%1"_s.arg(i))});
            items.append(ReportItem(QUuid::createUuid(), made.last().count, made.last().text, made.last().path,
                                    arena.get()));
        }
    }
    ASSERT_EQ(items.size(), made.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        expectReadsBack(items.at(i), made.at(i));
}

TEST(ReportItem, AnArenaMovedAwayNeverWritesOverTheItemsOfAnother)
{
    Utf8Arena first;
    Utf8Arena second;
    QList<std::pair<ReportItem, QString>> items;
    const auto make = [&items](Utf8Arena &arena, int count) {
        for (int i = 0; i < count; ++i) {
            // items.size() goes into each text, so every text made in this test is different.
            const QString text = u"text %1 of %2"_s.arg(i).arg(items.size());
            items.append({ReportItem({}, {}, text, std::nullopt, &arena), text});
        }
    };
    make(first, 50);
    make(second, 5);
    // Both the moved-from arenas and the ones moved into are used again below, and every item made
    // before must still read its own text.
    first = std::move(second);
    make(second, 50);
    make(first, 50);
    Utf8Arena third(std::move(first));
    make(first, 50);
    make(third, 50);
    for (const auto &[item, text] : items)
        EXPECT_EQ(item.text(), text);
}

TEST(ReportItem, EqualWhenIdentityAndEveryTextAgree)
{
    Utf8Arena arena;
    const QUuid id = QUuid::createUuid();
    const ReportItem item(id, u"1"_s, u"ab"_s, u"/p"_s, &arena);
    // An item kept in an arena equals one made without any.
    EXPECT_EQ(item, ReportItem(id, u"1"_s, u"ab"_s, u"/p"_s));
    const ReportItem differing[] = {
        ReportItem(QUuid::createUuid(), u"1"_s, u"ab"_s, u"/p"_s),
        ReportItem(id, u"1a"_s, u"b"_s, u"/p"_s), // the same bytes, split elsewhere
        ReportItem(id, u"1"_s, u"ab/p"_s, std::nullopt),
        ReportItem(id, u"1"_s, u"ab"_s, std::nullopt),
        ReportItem(id, u"1"_s, u"ab"_s, u"/q"_s),
    };
    for (const ReportItem &other : differing)
        EXPECT_NE(item, other) << other.count().toStdString() << ' ' << other.text().toStdString();
}

} // namespace
