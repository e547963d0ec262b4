#include "sheets/UrlLink.h"

UrlLink::UrlLink(const QString &title, const QUrl &url, QWidget *parent)
    : QLabel(parent)
    , m_title(title)
    , m_url(url)
{
    // Both parts are escaped: the title shows as written and the address can't add markup.
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped()));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(true);
    setToolTip(url.toString());
}
