#pragma once

#include "widgets/LinkButton.h"

#include <QUrl>

// A link that opens its address with the system's handler for it (browser, mail, file).
class UrlLink : public LinkButton
{
    Q_OBJECT
public:
    UrlLink(const QString &title, const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }

private:
    QUrl m_url;
};
