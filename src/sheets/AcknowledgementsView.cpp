/*
 * Builds the acknowledgements panel: an introduction line filled with the product name, then one
 * block per credit holding its title, a secondary detail line and, when the address parses, a
 * link. The default constructor hands the list from credits() to the list constructor, so any
 * caller can pass its own list and get the same layout. Blocks are stacked in list order.
 */
#include "sheets/AcknowledgementsView.h"

#include "widgets/PlainLabel.h"
#include "widgets/LinkButton.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

// credits() is called again on each construction, so the titles and details are translated in
// whatever interface language is current at that moment.
AcknowledgementsView::AcknowledgementsView(QWidget *parent)
    : AcknowledgementsView(credits(), parent)
{
}

AcknowledgementsView::AcknowledgementsView(const QList<Credit> &list, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // No margins of its own: the panel sits inside the frame its parent provides.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(PlainLabel::secondary(
        Text::fill(Text::tr("%@ explains each finding with help from the people and pages below."),
                   {AppInfo::productName.toString()})));

    // An empty list leaves only the introduction line.
    for (const Credit &credit : list) {
        auto *block = new QVBoxLayout;
        block->setSpacing(2);
        block->addWidget(
            PlainLabel::wrapping(credit.title, Theme::TextStyle::Body, QFont::DemiBold));
        block->addWidget(PlainLabel::secondary(credit.detail, Theme::TextStyle::Callout));
        // StrictMode makes a malformed address invalid instead of repairing it, so such a credit
        // just gets no link.
        const QUrl url(credit.url, QUrl::StrictMode);
        // An empty string can parse as a valid empty URL; the isEmpty check keeps that case from
        // producing a blank link.
        if (url.isValid() && !credit.url.isEmpty()) {
            auto *link = new LinkButton(url.host().isEmpty() ? credit.url : url.host(), url);
            Theme::setTextStyle(link, Theme::TextStyle::Callout);
            block->addWidget(link, 0, Qt::AlignLeft);
        }
        layout->addLayout(block);
    }
}

QList<AcknowledgementsView::Credit> AcknowledgementsView::credits()
{
    // Built fresh on each call so Text::tr uses the current language; proper names stay
    // QStringLiteral and are never translated.
    return {
        {QStringLiteral("Apple Support"),
         Text::tr("Guides to FileVault, Safari, Photos, Screen Time, iCloud Drive, Time Machine and privacy settings."),
         QStringLiteral("https://support.apple.com/")},
        {QStringLiteral("The Eclectic Light Company"),
         Text::tr("Howard Oakley's articles on the quarantine log, Quick Look, recent items and saved application "
                  "state."),
         QStringLiteral("https://eclecticlight.co/")},
        {QStringLiteral("Palo Alto Networks Unit 42"), Text::tr("Research on Biome streams in macOS 26 Tahoe."),
         QStringLiteral("https://unit42.paloaltonetworks.com/")},
        {QStringLiteral("Sarah Edwards, mac4n6.com"), Text::tr("Writing on the knowledgeC database behind Screen Time."),
         QStringLiteral("https://www.mac4n6.com/")},
        {Text::tr("Google, Mozilla and the Tor Project"),
         Text::tr("Help pages on clearing browsing data in Chrome, Firefox and Tor Browser."),
         QStringLiteral("https://tb-manual.torproject.org/uninstalling/")},
    };
}
