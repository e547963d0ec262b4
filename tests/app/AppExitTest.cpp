#include "fixtures/ProcessGone.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "tools/RememberedAddresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the pipe for writing and closes it at once: its reader gets the end of its input.
bool endReader(const QString &pipe)
{
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The process number a stand-in wrote to `file`; 0 when it wrote none.
pid_t writtenPid(const QString &file)
{
    QFile written(file);
    return written.open(QIODevice::ReadOnly) ? static_cast<pid_t>(written.readAll().trimmed().toLongLong()) : 0;
}

// A stand-in that writes its process number to `started` in one go, then waits for a writer on
// `pipe`, which never comes; `prelude` runs first.
QByteArray standIn(const char *shell, const QString &prelude, const QString &started, const QString &pipe)
{
    return u"#!%1\n%2\necho $$ > '%3.part'\nmv '%3.part' '%3'\nexec cat '%4' > /dev/null\n"_s
        .arg(QLatin1String(shell), prelude, started, pipe)
        .toUtf8();
}

} // namespace

// The remembered addresses are read from a private copy through sqlite3, and an audit runs; a
// sqlite3 that never ends keeps that worker for ever. Closing the window still ends the process,
// the copy goes, and neither the sqlite3 nor the audit script (one deaf to SIGTERM) outlives it.
TEST(AppExit, AWorkerThatNeverEndsKeepsNeitherTheProcessNorItsCopyNorTheReaders)
{
    TempHome home;
    QTemporaryDir work;
    const QString tmp = work.filePath(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QString pipe = work.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString started = work.filePath(u"started"_s);
    const QString auditStarted = work.filePath(u"audit-started"_s);
    const QString tool = work.filePath(u"sqlite3"_s);
    Fixture::writeFile(tool, standIn("/bin/sh", {}, started, pipe));
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString script = work.filePath(u"audit.sh"_s);
    Fixture::writeFile(script, standIn("/bin/bash", u"trap '' TERM"_s, auditStarted, pipe));
    Fixture::writeFile(home.path(QLatin1String(RememberedAddresses::kStore)), "a store");

    const QString program = QCoreApplication::applicationDirPath() + u"/stuck_worker_app"_s;
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.root());
    environment.insert(u"TMPDIR"_s, tmp);
    environment.insert(u"XDG_CONFIG_HOME"_s, home.path(u".config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.path(u".local/share"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    app.setProcessEnvironment(environment);
    app.start(program, {tool, script, started, auditStarted});
    const bool ended = app.waitForFinished(waitCapMs);
    if (!ended) {
        app.kill();
        app.waitForFinished();
    }
    const QList<pid_t> readers = {writtenPid(started), writtenPid(auditStarted)};
    const auto readersGone = [&] {
        return std::all_of(readers.cbegin(), readers.cend(), [](pid_t pid) { return pid <= 0 || processGone(pid); });
    };
    const bool readersEnded = waitFor(readersGone);
    // Readers the application left behind: their pipe lets them go.
    if (!readersEnded) {
        EXPECT_TRUE(waitFor([&] { return (endReader(pipe), readersGone()); }));
    }

    ASSERT_TRUE(ended) << "still running at the cap";
    EXPECT_GT(readers.at(0), 0) << "the worker was held by the tool";
    EXPECT_GT(readers.at(1), 0) << "the audit did not start";
    EXPECT_TRUE(readersEnded) << "a reader outlived the application";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    const QStringList left = QDir(tmp).entryList({u"vellumark-*"_s}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << "private copies left: " << left.join(u", "_s).toStdString();
}
