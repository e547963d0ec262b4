/*
 * A link button that shows its address as a tooltip and opens the address when clicked.
 */
#include "UrlLink.h"

#include <QDesktopServices>

UrlLink::UrlLink(const QString &title, const QUrl &url, QWidget *parent)
    : LinkButton(title, {}, parent)
    , m_url(url)
{
    setToolTip(url.toString());
    connect(this, &QAbstractButton::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
}
