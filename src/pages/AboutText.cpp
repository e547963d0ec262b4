/*
 * Shows selectable secondary text with an optional link button under it that opens the URL through
 * QDesktopServices. set() replaces the text, hides the label when the text is empty, and rebuilds
 * the button only when the URL or its presence changes. The button's title names the URL's host.
 */
#include "pages/AboutText.h"

#include "platform/Text.h"
#include "widgets/LinkButton.h"
#include "widgets/PlainLabel.h"

#include <QDesktopServices>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AboutText::AboutText(const QString &text, const std::optional<QUrl> &url, QWidget *parent)
    : QWidget(parent), m_text(PlainLabel::wrapping({}))
{
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextColor(m_text, Theme::Color::Secondary);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_text);
    set(text, url);
}

void AboutText::set(const QString &text, const std::optional<QUrl> &url)
{
    m_text->setText(text);
    // Empty text hides the label but keeps the link.
    m_text->setVisible(!text.isEmpty());
    // Same URL and a button that exists exactly when a URL is given: the button stays. With no URL
    // and no button this returns at once.
    if (url == m_url && (m_link != nullptr) == url.has_value())
        return;
    m_url = url;
    // Deleting the old button also takes it out of the layout.
    delete m_link;
    m_link = nullptr;
    if (!url)
        return;
    m_link = new LinkButton(linkTitle(*url), u"arrow.up.right.square"_s);
    Theme::setTextStyle(m_link, Theme::TextStyle::Callout);
    // The lambda keeps its own copy of the URL, independent of later changes to m_url.
    const QUrl target = *url;
    connect(m_link, &LinkButton::clicked, this, [target] { QDesktopServices::openUrl(target); });
    // Added at the end of the column, under the text and aligned left.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_link, 0, Qt::AlignLeft);
}

void AboutText::setTextStyle(Theme::TextStyle style)
{
    Theme::setTextStyle(m_text, style);
}

QString AboutText::linkTitle(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyEncoded);
    // A URL with no host, such as a file URL, gets the "on the web" title.
    if (host.isEmpty())
        return Text::tr("Read more on the web");
    return Text::fill(Text::tr("Read more on %@"), {host});
}
