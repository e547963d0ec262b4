/*
 * Checks ReportText against the golden text file and checks the suggested export file name. It
 * also checks ReportExport's saving, which writes UTF-8 and replaces an existing file only when
 * the whole write succeeded.
 */
#include "ReportFixture.h"
#include "audit/ReportExport.h"
#include "audit/ReportText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;

namespace {

// An unreadable or absent file reads as empty, so a missing golden file fails the comparison
// instead of crashing.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReportTextTest, MatchesTheGoldenReport)
{
    const ReportBuilder report = ReportFixture::report();
    ASSERT_EQ(report.sections.size(), 3);
    const QString text = ReportText::make(report.sections, report.meta);
    EXPECT_EQ(text.toUtf8(), contents(ReportFixture::path(u"report.txt"_s)));
}

TEST(ReportTextTest, EmptyReportIsTheHeadingAndTheReadOnlyLine)
{
    EXPECT_EQ(ReportText::make({}, std::nullopt),
              u"Vellumark report\nRead-only audit. Nothing on this Mac was changed.\n"_s);
}

TEST(ReportTextTest, SuggestedFileNames)
{
    struct Case
    {
        std::optional<QString> date;
        QString name;
    };
    // With no meta the name ends in a space; a date with a time keeps only its day; other text is
    // appended as it stands.
    const Case cases[] = {
        {std::nullopt, u"Vellumark report "_s},
        {u"2025-03-14 09:26:53"_s, u"Vellumark report 2025-03-14"_s},
        {u"Friday"_s, u"Vellumark report Friday"_s},
    };
    for (const Case &c : cases) {
        const std::optional<ReportMeta> meta = c.date ? std::optional(ReportMeta{*c.date, {}, {}}) : std::nullopt;
        EXPECT_EQ(ReportExport::fileName(meta), c.name);
    }
}

TEST(ReportExportTest, SavesUtf8AndReplacesOnlyWithACompleteFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.txt"_s);
    // saveText returns nothing on success and an error text otherwise; the second call replaces
    // the file from the first.
    EXPECT_FALSE(ReportExport::saveText(path, u"first\n"_s));
    EXPECT_FALSE(ReportExport::saveText(path, u"Zoë & <b>\n"_s));
    EXPECT_EQ(contents(path), "Zo\xc3\xab & <b>\n");

    const auto failing = [](QIODevice &device) -> std::optional<QString> {
        device.write("half");
        return u"disk full"_s;
    };
    EXPECT_EQ(ReportExport::save(path, failing), u"disk full"_s);
    // The writer put half its data out and then reported an error, so the file from before must be
    // untouched.
    EXPECT_EQ(contents(path), "Zo\xc3\xab & <b>\n");

    const QString nowhere = dir.filePath(u"missing/report.txt"_s);
    EXPECT_TRUE(ReportExport::saveText(nowhere, u"text"_s));
    EXPECT_FALSE(QFile::exists(nowhere));
    // A folder that doesn't exist gives an error, and no temporary file is left beside report.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"report.txt"_s});
}

} // namespace
