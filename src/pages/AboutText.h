#pragma once

#include "widgets/Theme.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class LinkButton;

// An explanation with an optional link to a page that explains more. The text is shown as given.
class AboutText : public QWidget
{
    Q_OBJECT

public:
    AboutText(const QString &text, const std::optional<QUrl> &url, QWidget *parent = nullptr);

    void set(const QString &text, const std::optional<QUrl> &url);
    void setTextStyle(Theme::TextStyle style);
    // "Read more on" the URL's host, or "on the web" when it has none.
    static QString linkTitle(const QUrl &url);

    QLabel *textLabel() const { return m_text; }
    LinkButton *link() const { return m_link; }

private:
    QLabel *m_text;
    LinkButton *m_link = nullptr;
    std::optional<QUrl> m_url;
};
