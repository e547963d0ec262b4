#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "tools/RememberedAddresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

// The remembered addresses are read from a private copy through sqlite3; a sqlite3 that never
// ends keeps that worker for ever. Closing the window still ends the process, and the copy goes.
TEST(AppExit, AWorkerThatNeverEndsKeepsNeitherTheProcessNorItsCopy)
{
    TempHome home;
    QTemporaryDir work;
    const QString tmp = work.filePath(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QString pipe = work.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString started = work.filePath(u"started"_s);
    const QString tool = work.filePath(u"sqlite3"_s);
    Fixture::writeFile(tool, u"#!/bin/sh\n: > '%1'\nexec cat '%2' > /dev/null\n"_s.arg(started, pipe).toUtf8());
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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
    app.start(program, {tool, started});
    const bool ended = app.waitForFinished(waitCapMs);
    if (!ended) {
        app.kill();
        app.waitForFinished();
    }
    // The tool outlives the application; its pipe lets it go.
    if (QFile::exists(started)) {
        EXPECT_TRUE(waitFor([&] { return endReader(pipe); }));
    }

    ASSERT_TRUE(ended) << "still running at the cap";
    EXPECT_TRUE(QFile::exists(started)) << "the worker was held by the tool";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    const QStringList left = QDir(tmp).entryList({u"vellumark-*"_s}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << "private copies left: " << left.join(u", "_s).toStdString();
}
