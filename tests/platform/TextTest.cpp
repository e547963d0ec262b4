/*
 * Checks Text's formatting and lookup: filling placeholders with numbers and strings, finding
 * texts through installed Qt translators, and joining names into a list. The fixture sets an
 * English US default locale for number grouping. Afterwards it removes its translator and resets
 * the locale, so nothing set by one test reaches another.
 */
#include "platform/Text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Answers a few texts of one context and records the count each lookup carried.
class TestTranslator : public QTranslator
{
public:
    // Records n on every call, even for another context, and answers two texts in
    // Text::defaultContext. An empty return means no translation, so the lookup keeps the source
    // text.
    QString translate(const char *context, const char *source, const char *, int n) const override
    {
        lastCount = n;
        if (qstrcmp(context, Text::defaultContext) != 0)
            return {};
        const QString text = QString::fromUtf8(source);
        if (text == u"Gone")
            return QStringLiteral("Weg");
        if (text == u"%1$@ of %2$@")
            return QStringLiteral("%2$@: %1$@");
        return {};
    }
    // Starts at -2, a count no lookup carries, so a test can tell the count was passed on.
    mutable int lastCount = -2;
};

class TextTest : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        QLocale::setDefault(QLocale::c());
    }
    TestTranslator translator;
};

TEST_F(TextTest, FillsPlaceholdersAndLeavesValuesAsData)
{
    struct Case { const char *format; QList<Text::Arg> args; const char *filled; };
    // Numbers are grouped by the default locale, so 1204 gives 1,204. Text inside a value is never
    // scanned for placeholders. Positions outside the argument list, such as %0$@ and %3$@ with
    // one value, stay as written.
    const Case cases[] = {
        {"Up by %lld, now %@", {qint64{3}, QStringLiteral("5 visits")}, "Up by 3, now 5 visits"},
        {"%lld items", {qint64{1204}}, "1,204 items"},
        {"%2$@ (%1$@)", {QStringLiteral("a"), QStringLiteral("b")}, "b (a)"},
        {"%1$@ and %1$@", {QStringLiteral("x")}, "x and x"},
        {"100%% sure", {}, "100% sure"},
        {"%@", {QStringLiteral("%s %@ %n %lld %% %1$@")}, "%s %@ %n %lld %% %1$@"},
        {"%@ / %@", {QStringLiteral("%@"), QStringLiteral("b")}, "%@ / b"},
        {"%@ and %@", {QStringLiteral("x")}, "x and %@"},
        {"50% off %s %", {QStringLiteral("unused")}, "50% off %s %"},
        {"%0$@ %3$@", {QStringLiteral("x")}, "%0$@ %3$@"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text::fill(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.filled)) << c.format;
}

TEST_F(TextTest, LooksUpThroughInstalledTranslators)
{
    EXPECT_EQ(Text::tr("Gone", "A finding that was found before and isn't now"), QStringLiteral("Gone"));
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(Text::tr("Gone", "A finding that was found before and isn't now"), QStringLiteral("Weg"));
    // The translation reorders the positional placeholders, so a and b fill in as b: a.
    EXPECT_EQ(Text::fill(Text::tr("%1$@ of %2$@"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("b: a"));
    EXPECT_EQ(Text::tr("Not in the table"), QStringLiteral("Not in the table"));
}

TEST_F(TextTest, ACountNeverRewritesPercentNInTheSource)
{
    QCoreApplication::installTranslator(&translator);
    // The Audit context has no translation here, so the source comes back with %lld and %n
    // untouched while the count 3 still reaches the translator.
    EXPECT_EQ(Text::translate("Audit", QStringLiteral("%lld visits"), nullptr, 3), QStringLiteral("%lld visits"));
    EXPECT_EQ(translator.lastCount, 3);
    EXPECT_EQ(Text::translate("Audit", QStringLiteral("%lld %n and %Ln"), nullptr, 3),
              QStringLiteral("%lld %n and %Ln"));
}

} // namespace

TEST(TextConjunction, JoinsNamesWithAnd)
{
    const struct
    {
        QStringList names;
        QString joined;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("Safari")}, QStringLiteral("Safari")},
        {{QStringLiteral("Safari"), QStringLiteral("Mail")}, QStringLiteral("Safari and Mail")},
        {{QStringLiteral("Safari"), QStringLiteral("Mail"), QStringLiteral("Notes")},
         QStringLiteral("Safari, Mail, and Notes")},
    };
    // Saved before the switch to the C locale and restored after the loop, because the default
    // locale is global and would outlast this test. In the C locale three names get a comma before
    // and.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const auto &c : cases)
        EXPECT_EQ(Text::conjunction(c.names), c.joined);
    QLocale::setDefault(saved);
}
