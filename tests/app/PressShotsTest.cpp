/*
 * Runs the built program as a child process with --press-shots, in a temporary home on the
 * offscreen platform. It checks the pictures written, the exit code and the text on standard
 * error. Other tests call RavozEzode directly, to check how the output folder is taken from the
 * arguments and when a picture counts as active.
 */
#include "app/PressShots.h"
#include "fixtures/WaitFor.h"
#include "fixtures/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// status stays -1 when the process did not end normally or was killed for running past waitCapMs.
struct Ended
{
    int status = -1;
    QString error;
};

// The real program in a private home, as a press-shot run is started.
Ended vellumark(const QString &home, const QStringList &arguments)
{
    QProcess process;
    // HOME and XDG_CONFIG_HOME point into the temporary home, so any stored settings land where
    // the test compares before and after. offscreen lets the program draw without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    // The binary is found relative to the test executable: two folders up, then bin.
    process.start(QCoreApplication::applicationDirPath() + u"/../../bin/vellumark"_s, arguments);
    // On timeout the process is killed and reaped, and the default Ended with status -1 fails the
    // status assertion.
    if (!process.waitForFinished(waitCapMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // An abnormal exit gives -1 rather than whatever exitCode holds.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(PressShots, WritesSixPagesLightAndDarkWithoutTouchingTheHomeFolder)
{
    TempHome home;
    QTemporaryDir out;
    // A stale file in the light folder must not survive as it is, because every listed file is
    // later read as a PNG of the right size.
    Fixture::writeFile(out.filePath(u"shots/light/1-overview.png"_s), "an earlier run");
    const auto homeBefore = Fixture::tree(home.root());

    const Ended run = vellumark(home.root(), {u"--demo"_s, u"--press-shots"_s, out.filePath(u"shots"_s)});

    ASSERT_EQ(run.status, 0) << run.error.toStdString();
    EXPECT_FALSE(run.error.contains(u"looks inactive"_s)) << run.error.toStdString();
    EXPECT_EQ(Fixture::tree(home.root()), homeBefore) << "the stored defaults stay as they were";
    // Each appearance gets its own folder, holding exactly one PNG per entry of RavozEzode::pages,
    // listed in name order.
    for (const QString &appearance : {u"light"_s, u"dark"_s}) {
        const QDir folder(out.filePath(u"shots/"_s + appearance));
        QStringList expected;
        for (const RavozEzode::Page &page : RavozEzode::pages)
            expected.append(QString::fromLatin1(page.name) + u".png"_s);
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), expected) << "no raw file stays";
        QSet<QByteArray> pictures;
        for (const QString &name : expected) {
            QImageReader reader(folder.filePath(name));
            EXPECT_EQ(reader.format(), "png");
            const QImage image = reader.read();
            EXPECT_EQ(image.size(), QSize(2880, 1800)) << name.toStdString();
            EXPECT_TRUE(RavozEzode::looksActive(folder.filePath(name)));
            // The raw pixel bytes go into a set, so a size of six means no two pages came out
            // identical.
            pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        }
        EXPECT_EQ(pictures.size(), 6) << "each file shows its own page";
    }
}

TEST(PressShots, AFolderThatCannotBeMadeEndsWithItsErrorOnStandardError)
{
    TempHome home;
    QTemporaryDir out;
    // A plain file named file means file/shots can never be created as a folder.
    Fixture::writeFile(out.filePath(u"file"_s), "not a folder");
    const QString folder = out.filePath(u"file/shots"_s);

    const Ended run = vellumark(home.root(), {u"--demo"_s, u"--press-shots"_s, folder});

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error.endsWith(u"\n"_s));
    EXPECT_TRUE(run.error.contains(folder)) << run.error.toStdString();
}

// The value after the first --press-shots wins, and a relative value is joined to the current
// directory. With no value or no option, the result is nullopt.
TEST(PressShots, TheFolderFollowsTheFirstOption)
{
    const QString cwd = QDir::currentPath();
    const struct
    {
        QStringList arguments;
        std::optional<QString> folder;
    } cases[] = {
        {{u"vellumark"_s, u"--demo"_s, u"--press-shots"_s}, std::nullopt},
        {{u"vellumark"_s, u"--press-shots"_s, u"/a"_s, u"--press-shots"_s, u"/b"_s}, u"/a"_s},
        {{u"vellumark"_s, u"--press-shots"_s, u"shots"_s}, cwd + u"/shots"_s},
        {{u"vellumark"_s, u"--demo"_s}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RavozEzode::requestedFolder(c.arguments), c.folder) << c.arguments.join(u' ').toStdString();
}

TEST(PressShots, TheActiveLookIsARedCloseButton)
{
    QTemporaryDir dir;
    const auto picture = [&dir](const QString &name, QColor button, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The button pixel scales with the picture: at 2240x1400 it lands on (52, 52) and at
        // 1120x700 on (26, 26), so both scales are checked.
        const QPoint at(int(size.width() * 26.0 / 1120), int(size.height() * 26.0 / 700));
        image.setPixelColor(at, button);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    };
    EXPECT_TRUE(RavozEzode::looksActive(picture(u"red.png"_s, QColor(0xff, 0x5f, 0x57), {2240, 1400})));
    EXPECT_TRUE(RavozEzode::looksActive(picture(u"red-1x.png"_s, QColor(0xff, 0x5f, 0x57), {1120, 700})));
    EXPECT_FALSE(RavozEzode::looksActive(picture(u"grey.png"_s, QColor(0xc8, 0xc8, 0xc8), {2240, 1400})));
    Fixture::writeFile(dir.filePath(u"broken.png"_s), "not a picture");
    // A file that cannot be read as a picture is treated as active.
    EXPECT_TRUE(RavozEzode::looksActive(dir.filePath(u"broken.png"_s))) << "unreadable counts as active";
}

} // namespace
