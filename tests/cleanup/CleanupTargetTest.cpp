#include "cleanup/CleanupTarget.h"

#include <QTimeZone>

#include "fixtures/Printable.h"

#include <gtest/gtest.h>

namespace {

struct SiteCase
{
    const char *text;
    const char *site;  // nullptr: no site
};

// A string of count copies of c, used to build labels of exact length.
QString repeated(char c, qsizetype count)
{
    return QString(count, QLatin1Char(c));
}

} // namespace

TEST(CleanupTarget, SiteFromTypedText)
{
    const SiteCase cases[] = {
        {"example.com", "example.com"},
        {"  HTTPS://WWW.Example.COM:8443/path/page?q=1#top \n", "example.com"},
        {"http://shop.example.com/", "shop.example.com"},
        {"news.bbc.co.uk/", "news.bbc.co.uk"},
        {"ftp://files.example.org", "files.example.org"},
        {"example.com?x=1", "example.com"},
        {"example.com#frag", "example.com"},
        {"www.www.example.com", "www.example.com"},
        {"-dash.example", "-dash.example"},
        {"user:secret@example.com", nullptr},  // the user name is all that is left before ":"
        {"user@example.com", nullptr},
        {"www.localhost", nullptr},
        {"localhost", nullptr},
        {".example.com", nullptr},
        {"example.com.", nullptr},
        {"example..com", nullptr},
        {"exa mple.com", nullptr},
        {"bücher.de", nullptr},
        {"under_score.com", nullptr},
        {"", nullptr},
        {"https://", nullptr},
        {"example.com'; DROP TABLE urls; --", nullptr},
        {"example.com%27", nullptr},
    };
    for (const SiteCase &c : cases) {
        const std::optional<Site> site = CleanupTarget::site(QString::fromUtf8(c.text));
        if (c.site) {
            ASSERT_TRUE(site.has_value()) << c.text;
            EXPECT_EQ(site->host(), QString::fromLatin1(c.site)) << c.text;
        } else {
            EXPECT_FALSE(site.has_value()) << c.text << " gave " << qPrintable(site->host());
        }
    }
}

TEST(CleanupTarget, SiteLengthLimitIs253Characters)
{
    // Three 63-character labels, three dots and one 61-character label: 63 × 3 + 3 + 61 = 253.
    const QString longest = repeated('a', 63) + u'.' + repeated('b', 63) + u'.' + repeated('c', 63) + u'.'
                            + repeated('d', 61);
    ASSERT_EQ(longest.size(), 253);
    EXPECT_EQ(CleanupTarget::site(longest)->host(), longest);
    // One more character makes 254, which is rejected.
    EXPECT_FALSE(CleanupTarget::site(longest + u'd').has_value());
    // The limit applies after "www." is taken off.
    EXPECT_TRUE(CleanupTarget::site(QStringLiteral("www.") + longest).has_value());
}

TEST(CleanupTarget, TargetsCompareByCaseAndPayload)
{
    const Site a = *CleanupTarget::site(QStringLiteral("a.example"));
    const Site b = *CleanupTarget::site(QStringLiteral("b.example"));
    // Any fixed instant works here; only the kind of target differs in the comparison below.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    EXPECT_EQ(CleanupTarget(CleanupTarget::Sites{{a, b}}), CleanupTarget(CleanupTarget::Sites{{a, b}}));
    // Order counts: the same sites in another order make a different target.
    EXPECT_NE(CleanupTarget(CleanupTarget::Sites{{a, b}}), CleanupTarget(CleanupTarget::Sites{{b, a}}));
    EXPECT_NE(CleanupTarget(CleanupTarget::Since{date}), CleanupTarget(CleanupTarget::Before{date}));
    // hosts returns the sites' hosts in the order given.
    EXPECT_EQ(hosts({a, b}), (QStringList{QStringLiteral("a.example"), QStringLiteral("b.example")}));
}
