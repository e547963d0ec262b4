/*
 * Tests install(): download, size and fingerprint checks, unpacking into a new work folder,
 * verification by faked codesign and spctl, and the hand-over to the swap script through sh, which
 * ends with the fixture's terminate hook counting a termination. UpdaterInstallTest fakes all
 * three tools by default and records every progress value. offer() serves bytes and makes them the
 * release with their true SHA-256, while offered() sets a release with any digest. The install()
 * helper waits until either a termination or progress returns to none. expectFailed checks what
 * every failure must leave: the release kept, status and progress cleared, no termination.
 */
#include "UpdaterFixture.h"

#include "updater/SwapScript.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// The exact failure texts the user sees, compared verbatim below.
const QString notSigned = u"The new version isn't signed by Pellowin. Nothing was installed."_s;
const QString notNotarized = u"macOS didn't accept the new version as notarized. Nothing was installed."_s;
const QString notUnpacked = u"The download couldn't be unpacked."_s;
const QString refused = u"The download was refused."_s;
const QString mismatch = u"The download didn't match the published fingerprint. Nothing was installed."_s;
const QString tooLarge = u"The download is larger than any update can be. Nothing was installed."_s;

class UpdaterInstallTest : public UpdaterFixture
{
protected:
    UpdaterInstallTest()
    {
        tools.fake(Tool::Codesign);
        tools.fake(Tool::Spctl);
        tools.fake(Tool::Sh);
        QObject::connect(&updater, &Updater::progressChanged, [this] { progressSeen.append(updater.progress()); });
    }

    // Offers a release whose archive is `bytes` at `path` on `host`.
    void offer(const QByteArray &bytes, const QString &host = product, const QString &path = u"/Vellumark.zip"_s)
    {
        server.serve(host, path, {.body = bytes});
        offered(server.url(host, path), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }

    void offered(const QUrl &url, const QString &sha256)
    {
        updater.setAvailable(Updater::Release{.version = u"3.0"_s, .url = url, .sha256 = sha256});
    }

    // Runs the install until the application is asked to quit or the install has failed.
    void install()
    {
        updater.install();
        // progress() is empty when no install is running, so this stops on the first failure as
        // well as on hand-over.
        ASSERT_TRUE(waitFor([this] { return terminations > 0 || !updater.progress(); }));
    }

    QString work() const
    {
        const QStringList folders = workFolders();
        // An empty path unless exactly one work folder exists.
        return folders.size() == 1 ? path(u"tmp/"_s + folders.front()) : QString();
    }

    // Every file and folder under the work folder, relative to it.
    QStringList workContent() const
    {
        QStringList names;
        // Hidden entries are included, so a leftover dotfile also makes the folder count as
        // non-empty.
        QDirIterator it(work(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(QDir(work()).relativeFilePath(it.next()));
        names.sort();
        return names;
    }

    void expectFailed(const QString &text)
    {
        EXPECT_EQ(updater.failed(), text);
        EXPECT_EQ(updater.status(), QString());
        EXPECT_FALSE(updater.progress());
        EXPECT_TRUE(updater.available());
        EXPECT_EQ(terminations, 0);
    }

    FakeTools tools;
    Updater updater{setup()};
    QList<std::optional<double>> progressSeen;
};

TEST_F(UpdaterInstallTest, InstallsAVerifiedReleaseAndHandsOverToTheSwapScript)
{
    offer(makeZip(sampleApp()));
    QStringList statuses;
    QObject::connect(&updater, &Updater::statusChanged, [&] { statuses.append(updater.status()); });
    install();

    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(updater.failed(), QString());
    EXPECT_EQ(updater.progress(), 1.0);
    // Three stages are announced in order, and progress starts at 0.0 and ends at 1.0.
    EXPECT_EQ(statuses, (QStringList{u"Downloading Vellumark 3.0…"_s, u"Checking the new version…"_s, u"Installing…"_s}));
    EXPECT_EQ(progressSeen.front(), 0.0);

    const QString fresh = work() + u"/unpacked/Vellumark.app"_s;
    // The unpacked copy keeps the executable bit and the link to MacOS, and the downloaded zip
    // stays in the work folder.
    EXPECT_TRUE(QFileInfo(fresh + u"/Contents/MacOS/vellumark"_s).isExecutable());
    EXPECT_EQ(QFileInfo(fresh + u"/Contents/Current"_s).symLinkTarget(), fresh + u"/Contents/MacOS"_s);
    EXPECT_TRUE(QFileInfo::exists(work() + u"/Vellumark.zip"_s));

    // The code requirement passed verbatim to codesign -R.
    const QString requirement =
        u"=anchor apple generic and certificate 1[field.1.2.840.113635.100.6.2.6] and certificate "
        "leaf[field.1.2.840.113635.100.6.1.13] and certificate leaf[subject.OU] = \"Q7M2K9P4VW\" and identifier "
        "\"com.pellowin.vellumark\""_s;
    // codesign verifies deeply and strictly against that requirement before spctl assesses the
    // bundle for execution, and each is called exactly once.
    EXPECT_EQ(tools.calls(Tool::Codesign), (QList<QStringList>{{u"--verify"_s, u"--deep"_s, u"--strict"_s,
                                                               u"--all-architectures"_s, u"-R"_s, requirement, fresh}}));
    EXPECT_EQ(tools.calls(Tool::Spctl),
              (QList<QStringList>{{u"--assess"_s, u"--type"_s, u"execute"_s, fresh}}));
    // The sh call can be recorded after install() has returned, so the test waits for it.
    ASSERT_TRUE(waitFor([this] { return !tools.calls(Tool::Sh).isEmpty(); }));
    EXPECT_EQ(tools.calls(Tool::Sh), QList<QStringList>{{work() + u"/swap.sh"_s}});

    QFile script(work() + u"/swap.sh"_s);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // The script on disk matches SwapScript::text with the fixture's pid 4242, the bundle in
    // Applications and the trash under the fixture's home.
    EXPECT_EQ(QString::fromUtf8(script.readAll()),
              SwapScript::text(4242, {.installed = path(u"Applications/Vellumark.app"_s),
                                      .fresh = fresh,
                                      .trash = path(u"home/.Trash"_s),
                                      .work = work()}));
}

TEST_F(UpdaterInstallTest, RefusalsChangeNothingButTheFailure)
{
    // One bundle path inside AppTranslocation, and one whose parent folder doesn't exist.
    const struct
    {
        const char *name;
        QString application;
        QString text;
    } cases[] = {
        {"translocated", path(u"AppTranslocation/1234/d/Vellumark.app"_s),
         u"Move Vellumark to your Applications folder, open it from there, and try again."_s},
        {"folder not writable", path(u"missing/Applications/Vellumark.app"_s),
         u"This account can't change the copy of Vellumark in Applications. Ask an administrator to update it, or "
         "download the update from localhost."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Updater::Setup setting = setup();
        setting.application = c.application;
        Updater refusing(setting);
        refusing.setAvailable(Updater::Release{.version = u"3.0"_s, .url = server.url(product, u"/a.zip"_s)});
        refusing.setStatus(u"earlier"_s);
        // The refusal is immediate, with no waiting. Any earlier status stays, no work folder is
        // made and no request is sent.
        refusing.install();
        EXPECT_EQ(refusing.failed(), c.text);
        EXPECT_EQ(refusing.status(), u"earlier"_s);
        EXPECT_FALSE(refusing.progress());
        // installLocation gives none for both refused paths and gives the ordinary Applications
        // path back as it is.
        EXPECT_EQ(Updater::installLocation(c.application), std::nullopt);
    }
    EXPECT_EQ(workFolders(), QStringList());
    EXPECT_EQ(server.requests(), QStringList());
    EXPECT_EQ(Updater::installLocation(path(u"Applications/Vellumark.app"_s)), path(u"Applications/Vellumark.app"_s));
}

TEST_F(UpdaterInstallTest, DoesNothingWithoutAReleaseOrWhileInstalling)
{
    // With no release, install() does nothing.
    updater.install();
    EXPECT_FALSE(updater.progress());
    offer(makeZip(sampleApp()));
    updater.setProgress(0.5);
    // While progress is set, another install() is ignored and doesn't even set a status.
    updater.install();
    EXPECT_EQ(updater.progress(), 0.5);
    EXPECT_EQ(updater.status(), QString());
    EXPECT_EQ(workFolders(), QStringList());
}

TEST_F(UpdaterInstallTest, AWrongFingerprintLeavesAnEmptyWorkFolder)
{
    offer(makeZip(sampleApp()));
    // Same URL, wrong digest.
    offered(updater.available()->url, QString(64, u'0'));
    install();
    expectFailed(mismatch);
    // The zip is removed after the mismatch, and codesign is never reached.
    EXPECT_EQ(workContent(), QStringList());
    EXPECT_EQ(tools.calls(Tool::Codesign), QList<QStringList>());

    // The next attempt takes a new folder and keeps the old one.
    install();
    // Each attempt makes its own folder, so two now exist.
    EXPECT_EQ(workFolders().size(), 2);
}

TEST_F(UpdaterInstallTest, VerificationFailsClosed)
{
    const struct
    {
        const char *name;
        std::function<void(FakeTools &)> tools;
        QList<ZipEntry> archive;
        QString text;
    } cases[] = {
        {"codesign missing", [](FakeTools &t) { t.missing(Tool::Codesign); }, sampleApp(), notSigned},
        {"codesign refuses", [](FakeTools &t) { t.fake(Tool::Codesign, {}, 1); }, sampleApp(), notSigned},
        {"codesign crashes", [](FakeTools &t) { t.fakeScript(Tool::Codesign, u"kill -SEGV $$"_s); }, sampleApp(),
         notSigned},
        {"spctl refuses", [](FakeTools &t) { t.fake(Tool::Spctl, u"rejected"_s, 3); }, sampleApp(), notNotarized},
        {"spctl missing", [](FakeTools &t) { t.missing(Tool::Spctl); }, sampleApp(), notNotarized},
        {"no bundle of that name", [](FakeTools &) {},
         {{u"Other.app/"_s, ZipEntry::Kind::Folder}, {u"Other.app/x"_s, ZipEntry::Kind::File, "x"}}, notSigned},
        {"bundle name is a link", [](FakeTools &) {},
         {{u"Other.app/"_s, ZipEntry::Kind::Folder}, {u"Vellumark.app"_s, ZipEntry::Kind::Link, "Other.app"}},
         notSigned},
        {"not a zip", [](FakeTools &) {}, {}, notUnpacked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tools are reset to passing fakes on each pass, so each case breaks exactly one
        // thing.
        tools.fake(Tool::Codesign);
        tools.fake(Tool::Spctl);
        c.tools(tools);
        // An empty entry list stands for raw bytes that aren't a zip at all.
        offer(c.archive.isEmpty() ? QByteArray("not a zip") : makeZip(c.archive));
        install();
        expectFailed(c.text);
    }
    // No case reached the swap script.
    EXPECT_EQ(tools.calls(Tool::Sh), QList<QStringList>());
}

TEST_F(UpdaterInstallTest, UnsafeArchivesAreRefusedWithoutWritingOutside)
{
    const QString outside = path(u"outside"_s);
    // Parent steps, absolute names and links that point outside, alone or chained, must all fail
    // as an unpacking error.
    const QList<ZipEntry> cases[] = {
        {{u"../x"_s, ZipEntry::Kind::File, "x"}},
        {{u"Vellumark.app/../../x"_s, ZipEntry::Kind::File, "x"}},
        {{outside + u"/x"_s, ZipEntry::Kind::File, "x"}},
        {{u"Vellumark.app/"_s, ZipEntry::Kind::Folder}, {u"Vellumark.app/up"_s, ZipEntry::Kind::Link, "../.."}},
        {{u"Vellumark.app/"_s, ZipEntry::Kind::Folder}, {u"Vellumark.app/abs"_s, ZipEntry::Kind::Link, outside.toUtf8()}},
        // Each link looks inside on its own; together they lead out.
        {{u"Vellumark.app/"_s, ZipEntry::Kind::Folder},
         {u"Vellumark.app/here"_s, ZipEntry::Kind::Link, "."},
         {u"Vellumark.app/out"_s, ZipEntry::Kind::Link, "here/../../x"}},
        // A file written through a link that leads out.
        {{u"link"_s, ZipEntry::Kind::Link, outside.toUtf8()}, {u"link/x"_s, ZipEntry::Kind::File, "x"}},
    };
    QDir().mkpath(outside);
    for (const QList<ZipEntry> &archive : cases) {
        // The last entry's name identifies the case in failure output.
        SCOPED_TRACE(archive.back().name.toStdString());
        offer(makeZip(archive));
        install();
        ASSERT_EQ(terminations, 0);
        expectFailed(notUnpacked);
        // outside exists before the loop, so anything written there by any case would still show
        // in later checks.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_FALSE(QFileInfo::exists(path(u"tmp/x"_s)));
    }
    // Unpacking failed each time, so verification never started.
    EXPECT_EQ(tools.calls(Tool::Codesign), QList<QStringList>());
}

TEST_F(UpdaterInstallTest, OneRetryOnTheMirror)
{
    const QByteArray archive = makeZip(sampleApp());
    const struct
    {
        const char *name;
        QString host;              // where the release says the archive is
        bool mirrorServes;
        QStringList requests;
        QString failed;
    } cases[] = {
        {"mirror saves the day", product, true, {u"localhost /Vellumark.zip"_s, u"127.0.0.1 /Vellumark.zip"_s}, {}},
        {"both refuse", product, false, {u"localhost /Vellumark.zip"_s, u"127.0.0.1 /Vellumark.zip"_s}, refused},
        {"already the mirror", mirror, false, {u"127.0.0.1 /Vellumark.zip"_s}, refused},
    };
    // A new server for each case, so its request list covers exactly one install.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HttpsTestServer fresh;
        TrustedCertificate trusted(fresh.identity().certificate);
        Updater::Setup setting = setup();
        setting.feed = fresh.url(product, u"/release.json"_s);
        Updater retrying(setting);
        // The product site never serves the archive. Only the mirror can, and it is tried once
        // with the same path.
        if (c.mirrorServes)
            fresh.serve(mirror, u"/Vellumark.zip"_s, {.body = archive});
        retrying.setAvailable(Updater::Release{
            .version = u"3.0"_s,
            .url = fresh.url(c.host, u"/Vellumark.zip"_s),
            .sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex())});
        const int before = terminations;
        retrying.install();
        ASSERT_TRUE(waitFor([&] { return terminations > before || !retrying.progress(); }));
        EXPECT_EQ(fresh.requests(), c.requests);
        EXPECT_EQ(retrying.failed(), c.failed);
        EXPECT_EQ(terminations > before, c.failed.isEmpty());
    }
}

TEST_F(UpdaterInstallTest, RedirectsOnlyBetweenTheTwoHostsOverHttps)
{
    const QByteArray archive = makeZip(sampleApp());
    server.serve(mirror, u"/real.zip"_s, {.body = archive});
    const struct
    {
        const char *name;
        QByteArray location;
        bool installs;
    } cases[] = {
        {"to the mirror", server.url(mirror, u"/real.zip"_s).toEncoded(), true},
        {"to plain http", "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/real.zip", false},
        {"to a foreign host", "https://example.com/real.zip", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both hosts answer with the same redirect, so the retry on the mirror meets it too. Only
        // https to the mirror is followed; plain http and a foreign host end as refused.
        server.serve(product, u"/moved.zip"_s, {.status = 302, .location = c.location});
        server.serve(mirror, u"/moved.zip"_s, {.status = 302, .location = c.location});
        offered(server.url(product, u"/moved.zip"_s),
                QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));
        const int before = terminations;
        install();
        if (c.installs) {
            EXPECT_EQ(terminations, before + 1);
        } else {
            EXPECT_EQ(updater.failed(), refused);
            EXPECT_EQ(terminations, before);
        }
        // After a success progress stays at 1.0, which would make the next install() a no-op, so
        // it is cleared along with the termination count.
        terminations = 0;
        updater.setProgress(std::nullopt);
    }
}

TEST_F(UpdaterInstallTest, ProgressMovesOnlyWithAKnownLength)
{
    // Larger than what the network layer buffers, so it arrives in several parts.
    constexpr qint64 size = 3'000'000;
    // The served bytes are a generated pattern whose digest passes the fingerprint check. They
    // aren't a zip, so each install ends with an unpacking error.
    const QString sha = HttpsTestServer::patternSha256(size);
    server.serve(product, u"/sized.zip"_s, {.generated = size});
    server.serve(product, u"/unsized.zip"_s, {.generated = size, .withLength = false});

    offered(server.url(product, u"/unsized.zip"_s), sha);
    install();
    // Without a length there are no steps in between: 0.0 at the start, 1.0 at the end, and none
    // after the failure.
    EXPECT_EQ(progressSeen, (QList<std::optional<double>>{0.0, 1.0, std::nullopt}));
    EXPECT_EQ(updater.failed(), notUnpacked);

    progressSeen.clear();
    offered(server.url(product, u"/sized.zip"_s), sha);
    install();
    ASSERT_GE(progressSeen.size(), 4);
    // Only values between the first and the last two are checked: each lies strictly between 0 and
    // 1, and each step covers at least 65,537 of the 3,000,000 bytes. For example, 0.05 → 0.08 is
    // 90,000 bytes.
    for (qsizetype at = 1; at + 2 < progressSeen.size(); ++at) {
        EXPECT_GT(*progressSeen.at(at), 0.0);
        EXPECT_LT(*progressSeen.at(at), 1.0);
        // Never twice within 65,537 bytes.
        EXPECT_GE(std::llround((*progressSeen.at(at) - progressSeen.at(at - 1).value_or(0)) * size), 65'537);
    }
    EXPECT_EQ(progressSeen.at(progressSeen.size() - 2), 1.0);
    EXPECT_EQ(updater.failed(), notUnpacked);
}

TEST_F(UpdaterInstallTest, ADownloadPastTheLimitIsRefused)
{
    Updater::Setup setting = setup();
    // The product announces 300,000 bytes, which is over the 100,000 limit. The mirror sends the
    // same bytes without a length, so only counting can catch them.
    setting.downloadLimit = 100'000;
    Updater limited(setting);
    server.serve(product, u"/big.zip"_s, {.generated = 300'000});
    server.serve(mirror, u"/big.zip"_s, {.generated = 300'000, .withLength = false});
    limited.setAvailable(Updater::Release{.version = u"3.0"_s,
                                          .url = server.url(product, u"/big.zip"_s),
                                          .sha256 = HttpsTestServer::patternSha256(300'000)});
    limited.install();
    ASSERT_TRUE(waitFor([&] { return !limited.progress(); }));
    EXPECT_EQ(limited.failed(), tooLarge);
    // Both the announced length and the bytes themselves were checked.
    EXPECT_EQ(server.requests(), (QStringList{u"localhost /big.zip"_s, u"127.0.0.1 /big.zip"_s}));
    // Nothing of the partial download is left in the work folder.
    EXPECT_EQ(workContent(), QStringList());
}

TEST_F(UpdaterInstallTest, TransportFailureShowsTheErrorsText)
{
    // Its certificate isn't trusted, so TLS fails before any request is recorded.
    HttpsTestServer stranger;  // its certificate is not trusted
    stranger.serve(product, u"/a.zip"_s, {.body = "x"});
    stranger.serve(mirror, u"/a.zip"_s, {.body = "x"});
    offered(stranger.url(product, u"/a.zip"_s), QString(64, u'a'));
    install();
    EXPECT_FALSE(updater.failed().isEmpty());
    // A transport failure shows the network error's own text, not the generic refusal.
    EXPECT_NE(updater.failed(), refused);
    EXPECT_EQ(stranger.requests(), QStringList());
    EXPECT_EQ(workContent(), QStringList());
}

} // namespace
