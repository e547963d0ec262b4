/*
 * Tests how SecureSites finds and removes a site's entries from a browser's list of hosts kept on
 * HTTPS. chromeHash gives the hashed host names that a Chromium-format list stores, and names
 * expands a site into the host names to look for. forget reads a file in the Chrome or Firefox
 * format and returns how many entries match, or an error. It leaves the file untouched on a dry
 * run or when nothing matches. Files are written to temporary folders and read back as bytes to
 * show what changed and what did not.
 */
#include "cleanup/SecureSites.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kExample = {QStringLiteral("example.com")};

// Returns an empty array when the file can't be opened, which also covers a missing file.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An error maps to -1, so a test that expects a count fails on an error instead of matching zero.
int count(const std::variant<int, CleanupError> &result)
{
    const int *value = std::get_if<int>(&result);
    return value ? *value : -1;
}

// A list holding the hashes of `hosts`, each entry with its own extra member.
QByteArray chromeFile(const QStringList &hosts)
{
    // Each entry and the top level carry members that forget has no reason to touch, so the real
    // run can check that they survive the rewrite.
    QJsonArray sts;
    for (const QString &host : hosts)
        sts.append(QJsonObject{{QStringLiteral("host"), *SecureSites::chromeHash(host)},
                               {QStringLiteral("expiry"), 1.8e9},
                               {QStringLiteral("mode"), QStringLiteral("force-https")}});
    return QJsonDocument(QJsonObject{{QStringLiteral("sts"), sts},
                                     {QStringLiteral("version"), 2},
                                     {QStringLiteral("expect_ct"), QJsonArray{1, 2}}})
        .toJson();
}

} // namespace

TEST(SecureSites, ChromeHashOfKnownHosts)
{
    // Expected values computed apart: Base64(SHA-256(DNS wire form)).
    const std::pair<const char *, const char *> cases[] = {
        {"example.com", "kC6cRk+kP8qxCdGmuV3fgzOKjLw6UrT7/hqdhfIkbQ8="},
        {"www.example.com", "V1Y0YvOTaG4ptW2d8EgeVZtsl+5Rdf3atnUQuHZPpks="},
        {"accounts.google.com", "8/RrMmQlCD2Gsp14wUCE1P8r7B2C5+yE0+g79IPyRsc="},
        {"a.b-c.io", "RR9BmuKs1RfOOGXAeCSYF/vfVkv73KgNpZ5QwMM+9og="},
        {"xn--bcher-kva.example", "rrDuf9gWhTLy5blK3MZRGeg1l9gsj1bCzoPiE8H2u+I="},
        {"Example.COM", "kC6cRk+kP8qxCdGmuV3fgzOKjLw6UrT7/hqdhfIkbQ8="},
        {"example.com.", "kC6cRk+kP8qxCdGmuV3fgzOKjLw6UrT7/hqdhfIkbQ8="},
        {"example..com", "kC6cRk+kP8qxCdGmuV3fgzOKjLw6UrT7/hqdhfIkbQ8="},
    };
    // The last three cases show that letter case, a trailing dot and an empty label leave the hash
    // unchanged.
    for (const auto &[host, hash] : cases)
        EXPECT_EQ(printable(SecureSites::chromeHash(QString::fromLatin1(host)).value_or(QString())), hash) << host;
    // A label longer than a length byte can say has no encoding.
    EXPECT_FALSE(SecureSites::chromeHash(QString(256, u'a') + QStringLiteral(".com")).has_value());
}

TEST(SecureSites, NamesOfASite)
{
    // A site alone gives itself and six fixed prefixes, seven names in all. A seen host is added
    // only when it isn't already among them, so www adds nothing and cdn brings the total to
    // eight.
    const QSet<QString> names = SecureSites::names(QStringLiteral("example.com"), {});
    EXPECT_EQ(names.size(), 7);
    for (const char *prefix : {"", "www.", "m.", "mobile.", "accounts.", "login.", "app."})
        EXPECT_TRUE(names.contains(QLatin1String(prefix) + QStringLiteral("example.com"))) << prefix;
    EXPECT_EQ(SecureSites::names(QStringLiteral("example.com"), {QStringLiteral("www.example.com")}).size(), 7);
    EXPECT_EQ(SecureSites::names(QStringLiteral("example.com"), {QStringLiteral("cdn.example.com")}).size(), 8);
}

TEST(SecureSites, ChromeListLosesTheSitesEntriesOnlyOnARealRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TransportSecurity"));
    Fixture::writeFile(path, chromeFile({QStringLiteral("www.example.com"), QStringLiteral("trip-notes.org"),
                                         QStringLiteral("cdn.example.com")}));
    const QByteArray before = read(path);

    EXPECT_EQ(count(SecureSites::forget(kExample, path, SecureSites::Format::Chrome, {}, true)), 1);
    EXPECT_EQ(read(path), before);

    // A host seen in the history reaches a name the fixed prefixes miss.
    EXPECT_EQ(count(SecureSites::forget(kExample, path, SecureSites::Format::Chrome, {QStringLiteral("cdn.example.com")},
                                        false)),
              2);
    const QJsonObject top = QJsonDocument::fromJson(read(path)).object();
    const QJsonArray sts = top.value(QStringLiteral("sts")).toArray();
    // Only the trip-notes.org entry stays, with its other members. The top level's other members
    // also come through the rewrite unchanged.
    ASSERT_EQ(sts.size(), 1);
    EXPECT_EQ(sts[0].toObject().value(QStringLiteral("host")).toString(), *SecureSites::chromeHash(QStringLiteral("trip-notes.org")));
    EXPECT_EQ(sts[0].toObject().value(QStringLiteral("mode")).toString(), QStringLiteral("force-https"));
    EXPECT_EQ(top.value(QStringLiteral("version")).toInt(), 2);
    EXPECT_EQ(top.value(QStringLiteral("expect_ct")).toArray(), (QJsonArray{1, 2}));

    // Nothing left to remove: the file is not rewritten.
    const QByteArray after = read(path);
    EXPECT_EQ(count(SecureSites::forget(kExample, path, SecureSites::Format::Chrome, {}, false)), 0);
    EXPECT_EQ(read(path), after);
}

TEST(SecureSites, FirefoxListKeepsOtherHostsAndTheFinalLineFeed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SiteSecurityServiceState.txt"));
    const QByteArray text = "example.com:HSTS\t0\t19800\t1700000000000,1,0\n"
                            "Shop.Example.com:HSTS\t0\t19800\t1700000000000,1,0\n"
                            "badexample.com:HSTS\t0\t19800\t1700000000000,1,0\n"
                            "trip-notes.org:HSTS\t0\t19800\t1700000000000,1,1\n";
    Fixture::writeFile(path, text);

    // These lines name hosts in plain text. The count of two shows a match on the site and on a
    // host under it regardless of letter case, while badexample.com, which only ends in the same
    // letters, is not counted.
    EXPECT_EQ(count(SecureSites::forget(kExample, path, SecureSites::Format::Firefox, {}, true)), 2);
    EXPECT_EQ(read(path), text);
    EXPECT_EQ(count(SecureSites::forget(kExample, path, SecureSites::Format::Firefox, {}, false)), 2);
    // The remaining lines keep their order and their line feeds.
    EXPECT_EQ(read(path), QByteArray("badexample.com:HSTS\t0\t19800\t1700000000000,1,0\n"
                                     "trip-notes.org:HSTS\t0\t19800\t1700000000000,1,1\n"));
}

TEST(SecureSites, FilesOfOtherShapes)
{
    QTemporaryDir dir;
    // A missing file counts as nothing to remove in either format and either mode, and the file is
    // not created.
    const QString missing = dir.filePath(QStringLiteral("TransportSecurity"));
    for (SecureSites::Format format : {SecureSites::Format::Chrome, SecureSites::Format::Firefox}) {
        for (bool dryRun : {true, false})
            EXPECT_EQ(count(SecureSites::forget(kExample, missing, format, {}, dryRun)), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        SecureSites::Format format;
        bool fails;
    };
    const QByteArray hash = SecureSites::chromeHash(QStringLiteral("example.com"))->toLatin1();
    // Only unreadable bytes are errors; JSON of an unexpected shape simply has no entries to
    // remove. In every case, failing or not, the file keeps its bytes.
    const Case cases[] = {
        {"top level array", "[{\"host\":\"" + hash + "\"}]", SecureSites::Format::Chrome, false},
        {"no sts", "{\"other\":[]}", SecureSites::Format::Chrome, false},
        {"sts of texts", "{\"sts\":[\"" + hash + "\"]}", SecureSites::Format::Chrome, false},
        {"not JSON", "{\"sts\":[", SecureSites::Format::Chrome, true},
        {"not UTF-8", "example.com:HSTS\xff\xfe\n", SecureSites::Format::Firefox, true},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        Fixture::writeFile(path, c.bytes);
        const auto result = SecureSites::forget(kExample, path, c.format, {}, false);
        EXPECT_EQ(std::holds_alternative<CleanupError>(result), c.fails) << c.name;
        if (!c.fails) {
            EXPECT_EQ(count(result), 0) << c.name;
        }
        EXPECT_EQ(read(path), c.bytes) << c.name;
    }
}
