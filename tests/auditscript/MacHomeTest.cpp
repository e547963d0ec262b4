/*
 * Tests the MacHome fixture builders against a fresh TempHome root. The browser history, cookie
 * and download databases they create are counted with SQL through Fixture::sqliteValue, and a
 * downloaded file is checked for its where-from extended attribute. Binary property lists are
 * decoded by a Python subprocess, so our writer is checked against another reader. Each test makes
 * its own TempHome, so no state is shared between tests.
 */
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Decodes a binary property list with Python's reader, an implementation independent of ours.
QString decodedPlist(const QByteArray &bytes)
{
    // Needs python3 at this fixed path; the script joins the decoded list's strings with '|' so
    // one output line holds the whole array.
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import plistlib,sys; print('|'.join(plistlib.loads(sys.stdin.buffer.read())))"_s});
    python.write(bytes);
    // Closing the write side gives the script end of input; without it stdin.buffer.read() would
    // keep waiting.
    python.closeWriteChannel();
    // -1 waits with no timeout.
    python.waitForFinished(-1);
    // trimmed drops the newline that print adds.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(MacHome, BuildsBrowserDatabasesWithTheirOwnLayouts)
{
    TempHome home;
    const MacHome::Paths paths = MacHome::standard(home.root());

    // standard() yields four Chromium-style profiles; the first is checked in depth, the second
    // only for its Network/Cookies file.
    ASSERT_EQ(paths.chromium.size(), 4);
    const MacHome::ChromiumProfile &chrome = paths.chromium.first();
    // Two sites, three pages each, two visits per page.
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT count(*) FROM urls;"_s), u"6"_s);
    // Six pages times two visits per page gives 12.
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT count(*) FROM visits;"_s), u"12"_s);
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT count(*) FROM downloads_url_chains;"_s), u"4"_s);
    EXPECT_EQ(Fixture::sqliteValue(chrome.cookies, u"SELECT count(*) FROM cookies WHERE host_key LIKE '%example.com';"_s),
              u"2"_s);
    EXPECT_TRUE(QFileInfo::exists(paths.chromium[1].folder + u"/Network/Cookies"_s));
    EXPECT_EQ(Fixture::sqliteValue(paths.firefox.first().places,
                                   u"SELECT count(*) FROM moz_historyvisits v JOIN moz_places p ON p.id=v.place_id "
                                   "WHERE p.url LIKE 'https://www.example.com/%';"_s),
              u"2"_s);
    EXPECT_EQ(Fixture::sqliteValue(paths.safariHistory, u"SELECT count(*) FROM history_visits;"_s), u"12"_s);
    EXPECT_EQ(Fixture::sqliteValue(paths.downloadLog, u"SELECT count(*) FROM LSQuarantineEvent;"_s), u"4"_s);
}

TEST(MacHome, ExtraVisitsAreGeneratedInBulk)
{
    TempHome home;
    MacHome::Options options;
    options.extraVisits = 5000;
    options.extraPages = 100;
    const MacHome::ChromiumProfile chrome =
        MacHome::chromiumProfile(home.root(), u"Google/Chrome"_s, u"Chrome"_s, u"Default"_s, options);
    // The 5000 extra visits add to the 12 base visits, giving 5012.
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT count(*) FROM visits;"_s), u"5012"_s);
    // The urls' visit counts must add up to the same total, so each generated visit is also
    // counted on its page.
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT sum(visit_count) FROM urls;"_s), u"5012"_s);
}

TEST(MacHome, DownloadedFilesRememberWhereTheyCameFrom)
{
    TempHome home;
    const QStringList files = MacHome::downloadedFiles(home.root(), MacHome::Options());
    ASSERT_FALSE(files.isEmpty());
    const auto attribute = Fixture::xattr(files.first(), u"com.apple.metadata:kMDItemWhereFroms"_s);
    ASSERT_TRUE(attribute.has_value());
    EXPECT_EQ(decodedPlist(*attribute),
              u"https://dl.example.com/files/example-report.pdf|https://www.example.com/downloads"_s);
    // A 300-character string and a non-ASCII one go beyond short ASCII text, so the writer's
    // longer length and wider text encodings are decoded too.
    const QString longTexts = decodedPlist(MacHome::binaryPlist({QString(300, u'a'), u"caf\u00e9"_s}));
    EXPECT_EQ(longTexts, QString(300, u'a') + u"|caf\u00e9"_s);
}

TEST(MacHome, ChromeHostHashIsTheDnsWireFormDigest)
{
    // The same text for any letter case and with stray dots.
    EXPECT_EQ(MacHome::chromeHostHash(u"WWW.Example.com."_s), MacHome::chromeHostHash(u"www.example.com"_s));
    // Pins one fixed digest so any change in the hashing fails here.
    EXPECT_EQ(MacHome::chromeHostHash(u"example.com"_s), u"kC6cRk+kP8qxCdGmuV3fgzOKjLw6UrT7/hqdhfIkbQ8="_s);
}
