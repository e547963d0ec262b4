/*
 * Checks the PDF writer on the fixture report, and the model's save, PDF and copy commands.
 * ReportPdfTest renders the fixture sections to HTML, writes the PDF and reads its text back with
 * pdftotext. ReportModelTest loads a model with the same report. It drives the model through a
 * stubbed save panel that records each suggested name and returns the path the test picks.
 */
#include "../audit/ReportFixture.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "audit/ReportPDF.h"
#include "audit/ReportText.h"
#include "platform/Defaults.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using testing::HasSubstr;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string pdfText(const QString &path)
{
    QProcess pdftotext;
    // The output name - sends the text to standard output. The result is empty if the tool fails
    // or runs past waitCapMs.
    pdftotext.start(u"/usr/bin/pdftotext"_s, {path, u"-"_s});
    pdftotext.waitForFinished(waitCapMs);
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).toStdString();
}

class ReportPdfTest : public testing::Test
{
protected:
    QString html() const
    {
        const ReportBuilder report = ReportFixture::report();
        return ReportPDF::html(report.sections, report.meta, ReportFixture::cleanup());
    }

    QTemporaryDir dir;
};

TEST_F(ReportPdfTest, WritesAPdfThatShowsTheReportLiterally)
{
    const QString path = dir.filePath(u"report.pdf"_s);
    // write returns an error text only when it fails, so a false result means the file was
    // written.
    ASSERT_FALSE(ReportPDF::write(html(), path));
    EXPECT_TRUE(contents(path).startsWith("%PDF"));

    const std::string text = pdfText(path);
    for (const char *shown : {"Vellumark report", "Clean-up", "Where", "Cookies & <caches>", "Audit", "Browser history",
                              "Shell history", "Recent items", "Safari history", "Tom & Jerry <home>",
                              "A & B <shop>", "blocked, needs Full Disk Access", "site20.example"})
        EXPECT_THAT(text, HasSubstr(shown));
    EXPECT_THAT(text, testing::Not(HasSubstr("site21.example")));
}

TEST_F(ReportPdfTest, AFailedWriteLeavesTheFileThere)
{
    const QString path = dir.filePath(u"report.pdf"_s);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("%PDF earlier");
    earlier.close();

    // Empty HTML makes the write fail, and the existing file keeps its earlier bytes.
    EXPECT_EQ(ReportPDF::write(QString(), path), u"The file couldn't be saved."_s);
    EXPECT_EQ(contents(path), "%PDF earlier");
    // A path in a folder that does not exist fails too, and dir still lists only the one report.
    EXPECT_TRUE(ReportPDF::write(html(), dir.filePath(u"missing/report.pdf"_s)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"report.pdf"_s});
}

// A model holding the fixture report and its clean-up record.
class ReportModelTest : public testing::Test
{
protected:
    // dir is declared before defaults, so its path exists when used. The body runs after every
    // member, including report, which is declared last.
    ReportModelTest() : defaults(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)), model(defaults)
    {
        model.setSections(report.sections);
        model.setMeta(report.meta);
        model.setLastCleanup(ReportFixture::cleanup());
    }

    QTemporaryDir dir;
    Defaults defaults;
    AuditModel model;
    const ReportBuilder report = ReportFixture::report();
};

TEST_F(ReportModelTest, SavesBothReportsWhereThePanelSays)
{
    QStringList suggested;
    QString target;
    model.setSavePanel([&](const QString &name) -> std::optional<QString> {
        suggested << name;
        // An empty target makes the stub return nullopt, which the model treats as a cancelled
        // panel.
        if (target.isEmpty())
            return std::nullopt;
        return target;
    });
    // Cancelled: nothing written, no message.
    model.saveReport();
    EXPECT_FALSE(model.errorMessage());

    target = dir.filePath(u"report.txt"_s);
    model.saveReport();
    // The text report starts with a title line, then the fixture's date, system and user.
    EXPECT_TRUE(contents(target).startsWith("Vellumark report\n2025-03-14 09:26:53, macOS 14.4.1, user ann\n"));
    target = dir.filePath(u"report.pdf"_s);
    model.savePDF();
    EXPECT_THAT(pdfText(target), HasSubstr("Clean-up"));
    EXPECT_FALSE(model.errorMessage());
    // The suggestion joins the report's date with the format's extension, and the cancelled call
    // asked for a name too.
    EXPECT_EQ(suggested, (QStringList{u"Vellumark report 2025-03-14.txt"_s, u"Vellumark report 2025-03-14.txt"_s,
                                      u"Vellumark report 2025-03-14.pdf"_s}));

    target = dir.filePath(u"missing/report.txt"_s);
    model.saveReport();
    ASSERT_TRUE(model.errorMessage());
    // Each format's failure adds its own prefix to errorMessage.
    EXPECT_TRUE(model.errorMessage()->startsWith(u"Couldn't save the report: "_s));
    target = dir.filePath(u"missing/report.pdf"_s);
    model.savePDF();
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->startsWith(u"Couldn't save the PDF: "_s));
}

TEST_F(ReportModelTest, CopyPutsTheTextReportOnTheClipboard)
{    QGuiApplication::clipboard()->setText(u"earlier"_s);
    // The clipboard was pre-filled, so a match shows that copyReport replaced it with the text
    // report.
    model.copyReport();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ReportText::make(report.sections, report.meta));
}

} // namespace
