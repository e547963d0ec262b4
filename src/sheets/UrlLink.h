#pragma once

#include <QLabel>
#include <QUrl>

// A link: its title in the link colour; a click opens the address with the system's handler for
// it (browser, mail, file).
class UrlLink : public QLabel
{
    Q_OBJECT
public:
    UrlLink(const QString &title, const QUrl &url, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QUrl url() const { return m_url; }

private:
    QString m_title;
    QUrl m_url;
};
