/*
 * Tests the updater's check path: version comparison, the launch-check schedule, feed parsing,
 * fallback to the mirror host, failure handling and start-up. UpdaterCheckTest builds one Updater
 * from the fixture setup, with current version 2.4 and the feed on the product site. Its check()
 * helper runs one check until checkEnded fires, then disconnects, so checks repeated in a loop
 * don't stack handlers. Each case sets the server's responses before its check. server.requests()
 * lists the host and path of every request, which shows whether the mirror was asked.
 */
#include "UpdaterFixture.h"

#include "updater/Version.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

TEST(Version, ComparesNumberByNumber)
{
    // Missing trailing numbers count as zero, so 2.4 and 2.4.0 are not newer either way. Empty
    // parts are passed over, so 1..2 reads as 1.2 and .3. as 3. A suffix, a non-ASCII digit or an
    // overflowing number makes the candidate not newer. A non-numeric current such as development
    // loses to 1.0 but not to 0.0.
    const struct
    {
        const char16_t *candidate;
        const char16_t *current;
        bool newer;
    } cases[] = {
        {u"2.10", u"2.9", true},        {u"2.4.1", u"2.4", true},      {u"2.4", u"2.4.0", false},
        {u"2.4.0", u"2.4", false},      {u"1.0", u"development", true}, {u"0.0", u"development", false},
        {u"2.0-beta", u"2.0", false},   {u"10.3b2", u"10.3", false},   {u"1..2", u"1.1", true},
        {u".3.", u"2", true},           {u"", u"", false},             {u"beta2", u"0", false},
        {u"2.\u0663", u"2.0", false},   {u"99999999999999999999", u"1", false},
        {u"2.3", u"2.4", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Version::isNewer(QString::fromUtf16(c.candidate), QString::fromUtf16(c.current)), c.newer)
            << QString::fromUtf16(c.candidate).toStdString() << " vs " << QString::fromUtf16(c.current).toStdString();
}

TEST(UpdaterLaunch, DueOnlyWhenMoreThanADayHasPassed)
{
    // A stored 0 is always due. The boundary is strict: exactly 86,400 s ago is not due, 86,401 s
    // ago is. A stamp in the future is never due.
    const double now = 1'700'000'000;
    EXPECT_TRUE(Updater::launchCheckDue(0, now));
    EXPECT_TRUE(Updater::launchCheckDue(now - 86'401, now));
    EXPECT_FALSE(Updater::launchCheckDue(now - 86'400, now));
    EXPECT_FALSE(Updater::launchCheckDue(now + 1'000, now));
}

class UpdaterCheckTest : public UpdaterFixture
{
protected:
    // Runs one check to its end.
    void check(bool manual)
    {
        bool ended = false;
        const QMetaObject::Connection connection =
            QObject::connect(&updater, &Updater::checkEnded, [&ended] { ended = true; });
        updater.check(manual);
        ASSERT_TRUE(waitFor([&ended] { return ended; }));
        QObject::disconnect(connection);
    }

    // The same path on either host, so a test can tell the product-site URL of a download from its
    // mirror URL.
    QUrl archive(const QString &host) const { return server.url(host, u"/files/Vellumark-3.0.zip"_s); }

    Updater updater{setup()};
};

TEST_F(UpdaterCheckTest, ParsesTheFeed)
{
    const QString sha = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s;
    const QString url = u"https://127.0.0.1/x.zip"_s;
    // size and notes are taken only when they have the right JSON type; otherwise the release is
    // still accepted with 0 and empty notes. The url must be https on one of the two hosts, the
    // digest exactly 64 hex digits and version a string. An array, a bare string, broken JSON or
    // an empty document is refused.
    const struct
    {
        QString document;
        bool accepted;
        qint64 size = 0;
        QString notes{};
    } cases[] = {
        {uR"({"version":"3.0","url":"%1","sha256":"%2","size":123,"notes":"n","date":"d"})"_s, true, 123, u"n"_s},
        {uR"({"version":"3.0","url":"%1","sha256":"%2","size":"123","notes":null})"_s, true, 0, {}},
        {uR"({"version":"3.0","url":"%1","sha256":"%2","size":1.5,"notes":5})"_s, true, 0, {}},
        {uR"({"version":"3.0","url":"https://localhost/x.zip","sha256":"%2"})"_s, true},
        {uR"({"version":"3.0","url":"%1","sha256":"%2a"})"_s, false},
        {uR"({"version":"3.0","url":"%1","sha256":"123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"})"_s, false},
        {uR"({"version":"3.0","url":"http://127.0.0.1/x.zip","sha256":"%2"})"_s, false},
        {uR"({"version":"3.0","url":"https://www.localhost/x.zip","sha256":"%2"})"_s, false},
        {uR"({"version":"3.0","url":"https://example.com/x.zip","sha256":"%2"})"_s, false},
        {uR"({"version":"3.0","url":"/x.zip","sha256":"%2"})"_s, false},
        {uR"({"version":3,"url":"%1","sha256":"%2"})"_s, false},
        {uR"({"url":"%1","sha256":"%2"})"_s, false},
        {uR"([{"version":"3.0","url":"%1","sha256":"%2"}])"_s, false},
        {u"\"3.0\""_s, false},
        {u"{"_s, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        // Plain replace turns %2a into the digest plus one letter, 65 characters, which must be
        // refused.
        const QString document = QString(c.document).replace(u"%1"_s, url).replace(u"%2"_s, sha);
        SCOPED_TRACE(document.toStdString());
        const std::optional<Updater::Release> release = updater.parse(document.toUtf8());
        ASSERT_EQ(release.has_value(), c.accepted);
        if (release) {
            EXPECT_EQ(release->size, c.size);
            EXPECT_EQ(release->notes, c.notes);
        }
    }
    // An uppercase digest is accepted and stored in lowercase, and the date is kept as written.
    const std::optional<Updater::Release> upper =
        updater.parse(uR"({"version":"3.0","url":"%1","sha256":"%2","date":"2025-01-02"})"_s.arg(url, sha.toUpper()).toUtf8());
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->sha256, sha);
    EXPECT_EQ(upper->date, u"2025-01-02"_s);
    EXPECT_EQ(upper->url, QUrl(url));
}

TEST_F(UpdaterCheckTest, FallbackKeepsEverythingButTheHost)
{
    // Only the host changes to the mirror; user, port, path, query and fragment all stay.
    EXPECT_EQ(updater.onFallback(QUrl(u"https://user@localhost:8443/a/b.zip?x=1#f"_s)),
              QUrl(u"https://user@127.0.0.1:8443/a/b.zip?x=1#f"_s));
}

TEST_F(UpdaterCheckTest, ManualCheckAgainstNewerSameAndOlderVersions)
{
    const struct
    {
        QString version;
        bool available;
        bool upToDate;
    } cases[] = {{u"3.0"_s, true, false}, {u"2.4.0"_s, false, true}, {u"2.3.9"_s, false, true}, {u"2.10"_s, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        server.serve(product, u"/release.json"_s, {.body = feed(c.version, archive(product))});
        check(true);
        EXPECT_EQ(updater.available().has_value(), c.available);
        EXPECT_EQ(updater.upToDate(), c.upToDate);
        EXPECT_EQ(updater.failed(), QString());
        ASSERT_TRUE(updater.checkedAt());
        // The check time is stored in seconds since the epoch and must be within a minute of now.
        const double stored = defaults.value(u"updateCheckedAt"_s).toDouble();
        EXPECT_NEAR(stored, double(QDateTime::currentMSecsSinceEpoch()) / 1000, 60);
    }
    // Only the product site was asked.
    EXPECT_EQ(server.requests(), QStringList(4, u"localhost /release.json"_s));
}

TEST_F(UpdaterCheckTest, AnyFailureAtTheProductSiteAsksTheMirror)
{
    const struct
    {
        const char *name;
        HttpsTestServer::Response response;
    } cases[] = {
        {"404", {.status = 404}},
        {"500", {.status = 500, .body = "oops"}},
        {"204", {.status = 204}},
        {"array", {.body = "[]"}},
        {"http url", {.body = feed(u"3.0"_s, QUrl(u"http://localhost/x.zip"_s))}},
    };
    server.serve(mirror, u"/release.json"_s, {.body = feed(u"3.0"_s, archive(product))});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.serve(product, u"/release.json"_s, c.response);
        // Cleared so that available() shows what this round of the loop found.
        updater.setAvailable(std::nullopt);
        check(true);
        ASSERT_TRUE(updater.available());
        // The mirror's answer downloads from the mirror too, same path.
        EXPECT_EQ(updater.available()->url, archive(mirror));
        EXPECT_EQ(updater.failed(), QString());
        // Each round ends with exactly one product request followed by one mirror request.
        EXPECT_EQ(server.requests().mid(server.requests().size() - 2),
                  (QStringList{u"localhost /release.json"_s, u"127.0.0.1 /release.json"_s}));
    }
}

TEST_F(UpdaterCheckTest, TheProductSitesAnswerKeepsAMirrorUrl)
{
    // An answer from the product site is used as it is, even when its URL names the mirror.
    server.serve(product, u"/release.json"_s, {.body = feed(u"3.0"_s, archive(mirror))});
    check(false);
    ASSERT_TRUE(updater.available());
    EXPECT_EQ(updater.available()->url, archive(mirror));
}

TEST_F(UpdaterCheckTest, FailingAtBothSources)
{
    const Updater::Release known{.version = u"2.9"_s, .url = archive(product), .sha256 = QString(64, u'a')};
    updater.setAvailable(known);
    defaults.setValue(u"updateCheckedAt"_s, 5.0);

    // A silent check that fails doesn't report it.
    check(false);
    EXPECT_EQ(updater.failed(), QString());
    check(true);
    // The manual failure names the product host. The release found earlier stays, checkedAt()
    // stays unset and the stored 5.0 is not overwritten.
    EXPECT_EQ(updater.failed(), u"Couldn't reach localhost to check for updates."_s);
    EXPECT_EQ(updater.available(), known);
    EXPECT_FALSE(updater.checkedAt());
    EXPECT_EQ(defaults.value(u"updateCheckedAt"_s).toDouble(), 5.0);
    // A manual check clears the failure at its start; a silent one leaves it.
    server.serve(product, u"/release.json"_s, {.body = feed(u"2.4"_s, archive(product))});
    // This silent check succeeds against version 2.4, the same as the current one, so the earlier
    // release is dropped; the manual failure text stays.
    check(false);
    EXPECT_EQ(updater.failed(), u"Couldn't reach localhost to check for updates."_s);
    EXPECT_FALSE(updater.available());
}

TEST_F(UpdaterCheckTest, ASilentCheckHidesTheNewestVersionAnswer)
{
    server.serve(product, u"/release.json"_s, {.body = feed(u"2.4"_s, archive(product))});
    check(true);
    // Only a manual check reports up to date; the silent check after it resets the flag.
    EXPECT_TRUE(updater.upToDate());
    check(false);
    EXPECT_FALSE(updater.upToDate());
}

TEST_F(UpdaterCheckTest, AnUntrustedCertificateIsAFailedSource)
{
    // TLS fails at both hosts, so no request ever reaches the stranger's handlers and its request
    // list stays empty.
    HttpsTestServer stranger;  // its own certificate, which nothing trusts
    stranger.serve(product, u"/release.json"_s, {.body = feed(u"3.0"_s, archive(product))});
    stranger.serve(mirror, u"/release.json"_s, {.body = feed(u"3.0"_s, archive(product))});
    Updater::Setup elsewhere = setup();
    elsewhere.feed = stranger.url(product, u"/release.json"_s);
    Updater other(elsewhere);
    bool ended = false;
    QObject::connect(&other, &Updater::checkEnded, [&ended] { ended = true; });
    other.check(true);
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    EXPECT_FALSE(other.available());
    // The certificate failure gives the same text as an unreachable host.
    EXPECT_EQ(other.failed(), u"Couldn't reach localhost to check for updates."_s);
    EXPECT_EQ(stranger.requests(), QStringList());
}

TEST_F(UpdaterCheckTest, StartChecksOnlyFromABundleOutsideDemoMode)
{
    server.serve(product, u"/release.json"_s, {.body = feed(u"3.0"_s, archive(product))});
    const struct
    {
        const char *name;
        QString application;
        bool demo;
        std::optional<double> checkedAt;
        bool timer;
        bool checks;
    } cases[] = {
        {"build folder", path(u"build/bin"_s), false, {}, false, false},
        {"demo", path(u"Applications/Vellumark.app"_s), true, {}, false, false},
        {"never checked", path(u"Applications/Vellumark.app"_s), false, {}, true, true},
        {"checked two days ago", path(u"Applications/Vellumark.app"_s), false, -2 * 86'400.0, true, true},
        {"checked an hour ago", path(u"Applications/Vellumark.app"_s), false, -3'600.0, true, false},
        {"checked in the future", path(u"Applications/Vellumark.app"_s), false, 86'400.0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // checkedAt is an offset from now: -2 days is due, -1 hour and +1 day are not. A missing
        // value removes the key, which counts as never checked.
        if (c.checkedAt)
            defaults.setValue(u"updateCheckedAt"_s, double(QDateTime::currentSecsSinceEpoch()) + *c.checkedAt);
        else
            defaults.remove(u"updateCheckedAt"_s);
        Updater::Setup setting = setup();
        setting.application = c.application;
        Updater started(setting);
        const qsizetype before = server.requests().size();
        started.start(c.demo);

        const QList<QTimer *> timers = started.findChildren<QTimer *>();
        // A single weekly timer, 604,800 s or 7 × 86,400, exists only when started from a bundle
        // outside demo mode, whether or not a check is due.
        ASSERT_EQ(timers.size(), c.timer ? 1 : 0);
        if (c.timer) {
            EXPECT_TRUE(timers.front()->isActive());
            EXPECT_EQ(timers.front()->intervalAsDuration(), std::chrono::seconds(604'800));
        }
        // A due check at launch ends with the served 3.0 available.
        if (c.checks) {
            EXPECT_TRUE(waitFor([&started] { return started.available().has_value(); }));
        } else {
            // The launch task runs at once here: once it has run, no request is under way or made.
            ASSERT_TRUE(runTimersDueWithin(std::chrono::milliseconds(1)));
            EXPECT_EQ(started.findChildren<QNetworkReply *>(), QList<QNetworkReply *>());
            EXPECT_EQ(server.requests().size(), before);
        }
    }
}

} // namespace
