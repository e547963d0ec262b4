#pragma once

#include <QAbstractButton>
#include <QUrl>

// A text in the accent colour that acts as a button, with an optional symbol before it, underlined
// while the pointer is over it. It takes the font of the place it stands in. The text is plain.
class LinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkButton(const QString &text, const QString &systemImage = {}, QWidget *parent = nullptr);
    // A link to an address: a click opens it with the system's handler for it (browser, mail, file).
    LinkButton(const QString &text, const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    // Draws the text's digits each in the width of the widest, as coordinates or counts want.
    void setFigures(bool figures);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_symbol;
    QUrl m_url;
    bool m_hovered = false;
    bool m_figures = false;
};
