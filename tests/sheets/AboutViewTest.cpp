/*
 * Tests for the About window and its acknowledgements list, driving the real widgets and finding
 * parts by object name or by type. linkTitles gathers the text of every LinkButton under a widget.
 * Most checks ask only whether a title is present, so the order of the buttons seldom matters.
 * Width checks show the window and process pending events first, so the layouts have given real
 * sizes.
 */
#include "sheets/AboutView.h"
#include "sheets/AcknowledgementsView.h"
#include "widgets/LinkButton.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// findChildren searches recursively, so links nested in inner layouts or panels are counted too.
QStringList linkTitles(const QWidget &root)
{
    QStringList titles;
    for (const LinkButton *link : root.findChildren<LinkButton *>())
        titles.append(link->text());
    return titles;
}

TEST(AboutView, ShowsVersionAndLinks)
{
    AboutView about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vellumark"));
    EXPECT_EQ(about.size(), QSize(440, 600));
    const auto *version = about.findChild<QLabel *>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    // Adjacent string literals join the two build macros at compile time, so the expected text
    // follows the configured version and build.
    EXPECT_EQ(version->text(), QStringLiteral("Version " VELLUMARK_PROJECT_VERSION " (" VELLUMARK_PROJECT_BUILD ")"));

    const QStringList titles = linkTitles(about);
    for (const QString &title : {QStringLiteral("Privacy Policy"), QStringLiteral("Terms of Sale"),
                                 QStringLiteral("The Audit Script, Open Source (MIT)")})
        EXPECT_TRUE(titles.contains(title)) << title.toStdString();
    // The support link is matched by its "Support: " prefix because the address after it is not
    // fixed here; only its mailto scheme is checked.
    const auto links = about.findChildren<LinkButton *>();
    const auto support = std::find_if(links.begin(), links.end(), [](const LinkButton *link) {
        return link->text().startsWith(QStringLiteral("Support: "));
    });
    ASSERT_NE(support, links.end());
    EXPECT_EQ((*support)->url().scheme(), QStringLiteral("mailto"));
}

TEST(AboutView, LinksAreNeverCut)
{
    AboutView about;
    about.show();
    // show() only schedules the layout; processing events lets each button receive its final width
    // before it is measured.
    QCoreApplication::processEvents();
    // Two pixels of slack are allowed; a text advance wider than width minus two fails and prints
    // that link's text.
    for (const LinkButton *link : about.findChildren<LinkButton *>())
        EXPECT_GE(link->width() - 2, QFontMetricsF(link->font()).horizontalAdvance(link->text()))
            << link->text().toStdString();
}

TEST(AboutView, AcknowledgementsStartClosedAndWelcomeIsAsked)
{
    AboutView about;
    about.show();
    EXPECT_FALSE(about.acknowledgements()->isVisible());
    about.acknowledgementsToggle()->click();
    EXPECT_TRUE(about.acknowledgements()->isVisible());

    int requests = 0;
    QObject::connect(&about, &AboutView::showWelcomeRequested, [&] { ++requests; });
    about.welcomeButton()->click();
    about.welcomeButton()->click();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(about.isVisible()) << "the About window stays open";
}

TEST(AcknowledgementsView, LinksShowTheHostAndOnlyWhenTheAddressParses)
{
    const QList<AcknowledgementsView::Credit> credits = {
        {QStringLiteral("Site"), QStringLiteral("With a host."), QStringLiteral("https://example.org/a/b")},
        {QStringLiteral("Broken"), QStringLiteral("Not an address."), QStringLiteral("http://exa mple.org:port")},
        {QStringLiteral("Hostless"), QStringLiteral("No host."), QStringLiteral("mailto:someone@example.org")},
    };
    AcknowledgementsView view(credits, nullptr);
    // Three credits give two links: the https address shows only its host, the address that does
    // not parse gives no link at all, and the mailto address has no host, so its full text is
    // shown.
    EXPECT_EQ(linkTitles(view), (QStringList{QStringLiteral("example.org"), QStringLiteral("mailto:someone@example.org")}));

    AcknowledgementsView standard;
    EXPECT_EQ(AcknowledgementsView::credits().size(), 5);
    // Each of the five built-in credits must produce a link, so every shipped address has to
    // parse.
    EXPECT_EQ(standard.findChildren<LinkButton *>().size(), 5);
}

} // namespace
