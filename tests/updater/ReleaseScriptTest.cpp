/*
 * Runs the release shell script on a staged bundle and feeds its output to the updater. The
 * fixture constructor builds a minimal bundle: the build's Info.plist, an executable stub, and a
 * framework with relative version links. release() runs the script with the archive URL and
 * allowed hosts in its environment and keeps its stderr in errors. The first test serves the feed
 * and zip the script wrote, then runs a check and an install that stops at the signature check so
 * the unpacked copy can be inspected. The second test checks that a URL the updater would refuse
 * makes the script fail without writing a feed.
 */
#include "UpdaterFixture.h"
#include "fixtures/WaitFor.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

// QFile doesn't create folders, so the parent path is made first. Permissions are set after close,
// and only when some are given; otherwise the file keeps the mode it was created with.
void writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// A release made by the release script from a staged bundle, published on the local server and
// taken by our own update check and installation.
class ReleaseScriptTest : public UpdaterFixture
{
protected:
    ReleaseScriptTest()
    {
        const QString bundle = path(u"stage/Vellumark.app/Contents"_s);
        QFile plist(QStringLiteral(VELLUMARK_BINARY_DIR "/Info.plist"));
        EXPECT_TRUE(plist.open(QIODevice::ReadOnly));
        writeFile(bundle + u"/Info.plist"_s, plist.readAll());
        writeFile(bundle + u"/MacOS/Vellumark"_s, "#!/bin/sh\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString framework = bundle + u"/Frameworks/QtCore.framework"_s;
        writeFile(framework + u"/Versions/A/QtCore"_s, "binary");
        // Relative links as a real framework has them: Versions/Current points to A, and QtCore to
        // Versions/Current/QtCore. The first test checks that they survive zipping and unpacking
        // as links.
        QFile::link(u"A"_s, framework + u"/Versions/Current"_s);
        QFile::link(u"Versions/Current/QtCore"_s, framework + u"/QtCore"_s);
    }

    // Runs the script; its exit status.
    int release(const QString &url, const QString &notes)
    {
        writeFile(path(u"notes.txt"_s), notes.toUtf8());
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELLUMARK_RELEASE_URL"_s, url);
        // The product site and the mirror, separated by a space: the same two hosts the updater
        // accepts.
        environment.insert(u"VELLUMARK_UPDATE_HOSTS"_s, product + u' ' + mirror);
        // Removed so the caller's own environment can't pass a signing identity or notary profile
        // to the script.
        environment.remove(u"VELLUMARK_SIGN_IDENTITY"_s);
        environment.remove(u"VELLUMARK_NOTARY_PROFILE"_s);
        script.setProcessEnvironment(environment);
        script.start(u"/bin/sh"_s, {QStringLiteral(VELLUMARK_SOURCE_DIR "/scripts/release.sh"),
                                    path(u"stage/Vellumark.app"_s), path(u"out"_s), path(u"notes.txt"_s)});
        EXPECT_TRUE(script.waitForFinished(waitCapMs));
        errors = QString::fromUtf8(script.readAllStandardError());
        // exitCode() means nothing after a crash, so an abnormal end is reported as -1.
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

    QString errors;
};

TEST_F(ReleaseScriptTest, OurUpdaterTakesTheReleaseUpToTheSignatureCheck)
{
    const QString version = QStringLiteral(VELLUMARK_PROJECT_VERSION);
    const QString archivePath = u"/download/Vellumark-"_s + version + u".zip"_s;
    // Quotes, a backslash, a newline, a tab and non-ASCII letters must come back unchanged after
    // the script writes them into JSON and the updater parses them.
    const QString notes = u"Faster \"audits\".\nA back\\slash,\ta tab and ünïcode."_s;
    ASSERT_EQ(release(server.url(product, archivePath).toString(), notes), 0) << errors.toStdString();

    QFile feedFile(path(u"out/release.json"_s));
    ASSERT_TRUE(feedFile.open(QIODevice::ReadOnly));
    const QByteArray feedBytes = feedFile.readAll();
    const QJsonObject entry = QJsonDocument::fromJson(feedBytes).object();
    EXPECT_EQ(entry.value("version"_L1).toString(), version);
    EXPECT_EQ(entry.value("notes"_L1).toString(), notes);
    // The digest must be exactly 64 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{64}$"_s).match(entry.value("sha256"_L1).toString()).hasMatch());
    QFile archive(path(u"out/Vellumark-"_s + version + u".zip"_s));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray archiveBytes = archive.readAll();
    // The feed's size must equal the byte count of the archive written beside it.
    EXPECT_EQ(entry.value("size"_L1).toInteger(), archiveBytes.size());

    server.serve(product, u"/release.json"_s, {.body = feedBytes});
    server.serve(product, archivePath, {.body = archiveBytes});
    Updater::Setup older = setup();
    // 0.0.1 is older than any real version, so the served release counts as newer and available()
    // gets set.
    older.currentVersion = u"0.0.1"_s;
    Updater updater(older);
    bool ended = false;
    QObject::connect(&updater, &Updater::checkEnded, [&ended] { ended = true; });
    updater.check(true);
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    ASSERT_TRUE(updater.available()) << updater.failed().toStdString();
    EXPECT_EQ(updater.available()->notes, notes);

    // Without the Mac's signing tools the check refuses, as it must.
    FakeTools tools;
    // With codesign unavailable, install fails after unpacking. That leaves one work folder whose
    // contents the rest of the test inspects.
    tools.missing(Tool::Codesign);
    updater.install();
    ASSERT_TRUE(waitFor([&updater] { return !updater.progress(); }));
    EXPECT_EQ(updater.failed(), u"The new version isn't signed by Pellowin. Nothing was installed."_s);

    const QStringList work = workFolders();
    // Exactly one work folder must exist, because this install is the only one in the test.
    ASSERT_EQ(work.size(), 1);
    const QString unpacked = path(u"tmp/"_s + work.front() + u"/unpacked/Vellumark.app/Contents"_s);
    EXPECT_TRUE(QFileInfo(unpacked + u"/MacOS/Vellumark"_s).isExecutable());
    // The unpacked Versions/Current is still a link and resolves to Versions/A, and QtCore reads
    // through both links to the original bytes.
    EXPECT_EQ(QFileInfo(unpacked + u"/Frameworks/QtCore.framework/Versions/Current"_s).symLinkTarget(),
              unpacked + u"/Frameworks/QtCore.framework/Versions/A"_s);
    QFile linked(unpacked + u"/Frameworks/QtCore.framework/QtCore"_s);
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_EQ(linked.readAll(), "binary");
}

TEST_F(ReleaseScriptTest, RefusesAnAddressTheUpdaterWouldNotTake)
{
    // Plain http, a foreign host, and a host that only ends in localhost; each must be refused.
    for (const QString &url : {u"http://localhost/Vellumark.zip"_s, u"https://example.com/Vellumark.zip"_s,
                               u"https://www.localhost/Vellumark.zip"_s}) {
        EXPECT_NE(release(url, u"n"_s), 0) << url.toStdString();
        // The out folder is shared by all three iterations, so a feed written by any one URL also
        // fails every later check.
        EXPECT_FALSE(QFileInfo::exists(path(u"out/release.json"_s)));
    }
}

} // namespace
