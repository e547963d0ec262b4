/*
 * Tests WhereFroms, which reads a file's list of download addresses from an extended attribute,
 * finds the files under a home that carry it, and filters them by site or by creation date. Files
 * are found by walking the home and, when asked, also by the Mdfind tool, faked here through
 * FakeTools. WhereFromsHome writes files into a TempHome, sets the attribute either to a binary
 * plist of addresses or to raw bytes, and returns absolute paths.
 */
#include "cleanup/WhereFroms.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The extended attribute name that both the fixtures write and WhereFroms reads.
const QString kAttribute = QStringLiteral("com.apple.metadata:kMDItemWhereFroms");

// A temporary home with downloaded files here and there; every path is relative to it.
class WhereFromsHome
{
public:
    TempHome home;

    QString downloaded(const QString &relative, const QStringList &addresses)
    {
        return withAttribute(relative, MacHome::binaryPlist(addresses));
    }
    QString withAttribute(const QString &relative, const QByteArray &value)
    {
        const QString path = plain(relative);
        // EXPECT rather than ASSERT lets the helper still return the path; the relative path
        // labels a failure.
        EXPECT_TRUE(Fixture::setXattr(path, kAttribute, value)) << qPrintable(relative);
        return path;
    }
    QString plain(const QString &relative)
    {
        const QString path = home.path(relative);
        Fixture::writeFile(path, "data");
        return path;
    }
    // Maps relative paths to absolute ones in the given order, without touching any files.
    QStringList paths(const QStringList &relatives) const
    {
        QStringList result;
        for (const QString &relative : relatives)
            result.append(home.path(relative));
        return result;
    }
};

} // namespace

TEST(WhereFroms, AddressesOfAFile)
{
    WhereFromsHome h;
    const QStringList addresses = strings({"https://dl.example.com/file.zip", "https://www.example.com/downloads"});
    // Addresses come back in stored order, and non-ASCII text survives the plist round trip.
    EXPECT_EQ(WhereFroms::addresses(h.downloaded(QStringLiteral("Downloads/file.zip"), addresses)), addresses);
    EXPECT_EQ(WhereFroms::addresses(h.downloaded(QStringLiteral("Downloads/ü.zip"), strings({"https://ü.example/ä"}))),
              strings({"https://ü.example/ä"}));
    // std::nullopt for a file without the attribute and for a missing file, which keeps them apart
    // from the empty list given for a malformed value.
    EXPECT_EQ(WhereFroms::addresses(h.plain(QStringLiteral("Downloads/mine.txt"))), std::nullopt);
    EXPECT_EQ(WhereFroms::addresses(h.home.path(QStringLiteral("Downloads/gone.txt"))), std::nullopt);

    // Present but not an array of texts: an empty list, so a site filter skips it.
    const std::pair<const char *, QByteArray> odd[] = {
        {"dictionary", MacHome::xmlPlist(QStringLiteral("<key>a</key><string>https://example.com/</string>"))},
        {"garbage", QByteArray("not a property list")},
        {"array of numbers",
         QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>")},
    };
    for (const auto &[name, value] : odd) {
        const QString path = h.withAttribute(QStringLiteral("Downloads/") + QLatin1String(name), value);
        EXPECT_EQ(WhereFroms::addresses(path), QStringList()) << name;
    }
}

TEST(WhereFroms, FilesFromTheWalkAndSpotlight)
{
    WhereFromsHome h;
    const QStringList origin = strings({"https://example.com/x"});
    h.downloaded(QStringLiteral("Downloads/a.pdf"), origin);
    h.downloaded(QStringLiteral("Desktop/.hidden.dmg"), origin);
    h.downloaded(QStringLiteral("Documents/deep/er/b.zip"), origin);
    h.downloaded(QStringLiteral("Downloads/Tool.app/Contents/Resources/inner.bin"), origin);
    h.downloaded(QStringLiteral("Pictures/elsewhere.jpg"), origin);
    h.plain(QStringLiteral("Downloads/notes.txt"));
    // A link is judged by itself, and this one carries nothing.
    QFile::link(h.home.path(QStringLiteral("Downloads/a.pdf")), h.home.path(QStringLiteral("Downloads/link.pdf")));
    // A linked folder is not walked into.
    QFile::link(h.home.path(QStringLiteral("Pictures")), h.home.path(QStringLiteral("Documents/Pictures")));

    // The walk finds a hidden file and a deeply nested one. It leaves out the file inside
    // Tool.app, the plain file, the link and the Pictures file.
    const QStringList walked = h.paths(strings({"Desktop/.hidden.dmg", "Documents/deep/er/b.zip", "Downloads/a.pdf"}));
    FakeTools tools;
    // The fake output mixes a CRLF ending, a path that does not exist, a blank line and a repeat
    // of a walked file; only elsewhere.jpg should be added.
    tools.fake(Tool::Mdfind, h.home.path(QStringLiteral("Pictures/elsewhere.jpg")) + QStringLiteral("\r\n")
                                 + h.home.path(QStringLiteral("Pictures/Photos Library.photoslibrary/originals/1.jpg"))
                                 + QStringLiteral("\n\n") + h.home.path(QStringLiteral("Downloads/a.pdf"))
                                 + QStringLiteral("\n"));

    // With the flag false, Mdfind is never called.
    EXPECT_EQ(printable(WhereFroms::files(h.home.root(), false)), printable(walked));
    EXPECT_TRUE(tools.calls(Tool::Mdfind).isEmpty());

    // The combined answer is sorted and holds no duplicates.
    QStringList both = walked + h.paths(strings({"Pictures/elsewhere.jpg"}));
    both.sort();
    EXPECT_EQ(printable(WhereFroms::files(h.home.root(), true)), printable(both));
    ASSERT_EQ(tools.calls(Tool::Mdfind).size(), 1);
    EXPECT_EQ(tools.calls(Tool::Mdfind).first(),
              (QStringList{QStringLiteral("-onlyin"), h.home.root(), QStringLiteral("kMDItemWhereFroms == \"*\"")}));

    // Without Spotlight the walk alone answers.
    tools.missing(Tool::Mdfind);
    // When Mdfind is missing, the flag is set but the walk's result alone comes back.
    EXPECT_EQ(printable(WhereFroms::files(h.home.root(), true)), printable(walked));
}

TEST(WhereFroms, SitesFilterMatchesTheSiteAndSubdomainsWhateverTheAddressForm)
{
    WhereFromsHome h;
    struct Case
    {
        const char *name;
        QStringList addresses;
        bool matches;
    };
    // One matching address is enough, as in "referrer.zip", where the third address matches and
    // "blob:" matches nothing.
    const Case cases[] = {
        {"on-site.zip", strings({"https://example.com/a.zip"}), true},
        {"subdomain.zip", strings({"HTTP://DL.Example.COM:8080/a.zip?x=1"}), true},
        {"referrer.zip", strings({"blob:", "https://cdn.other.net/a.zip", "https://www.example.com/page"}), true},
        {"other.zip", strings({"https://trip-notes.org/a.zip"}), false},
        {"suffix-only.zip", strings({"https://badexample.com/a.zip"}), false},
        {"continues.zip", strings({"https://example.com.evil.net/a.zip"}), false},
        {"no-addresses.zip", {}, false},
    };
    QStringList expected;
    for (const Case &c : cases) {
        const QString path = h.downloaded(QStringLiteral("Downloads/") + QLatin1String(c.name), c.addresses);
        if (c.matches)
            expected.append(path);
    }
    // A malformed value counts as no addresses, so Sites skips this file while All still takes it.
    h.withAttribute(QStringLiteral("Downloads/not-a-list.zip"), "garbage");
    expected.sort();
    // nothing.test matches no file, so the result is the same as for example.com alone.
    const WhereFroms::Filter filter = WhereFroms::Sites{{QStringLiteral("example.com"), QStringLiteral("nothing.test")}};
    EXPECT_EQ(printable(WhereFroms::matching(filter, h.home.root(), false)), printable(expected));
    // "all" takes every file with the attribute, a malformed one too.
    EXPECT_EQ(WhereFroms::matching(WhereFroms::All{}, h.home.root(), false).size(), qsizetype(std::size(cases)) + 1);
}

TEST(WhereFroms, SinceFilterGoesByCreationDate)
{
    WhereFromsHome h;
    const QString file = h.downloaded(QStringLiteral("Downloads/new.zip"), strings({"https://example.com/"}));
    const QDateTime created = QFileInfo(file).birthTime();
    // Some file systems keep no creation date, and then the test is skipped rather than failed.
    if (!created.isValid())
        GTEST_SKIP() << "this file system keeps no creation dates";
    EXPECT_EQ(WhereFroms::matching(WhereFroms::Since{created.addSecs(-3600)}, h.home.root(), false), QStringList{file});
    // Since is inclusive: a file created at exactly the given time is taken, one created an hour
    // before it is not.
    EXPECT_EQ(WhereFroms::matching(WhereFroms::Since{created}, h.home.root(), false), QStringList{file});
    EXPECT_TRUE(WhereFroms::matching(WhereFroms::Since{created.addSecs(3600)}, h.home.root(), false).isEmpty());
}
