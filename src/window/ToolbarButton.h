#pragma once

#include <QToolButton>

// A toolbar item as a unified toolbar draws it: the symbol and the title on a rounded pad that
// shows on hover and press. A toggle that is on keeps the pad tinted with the accent colour and
// draws in it, so an option left on is plain to see; a menu item ends in a small chevron on the
// title's line.
class ToolbarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolbarButton(const QString &systemImage, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The colour the symbol and title are drawn in now.
    QColor inkColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};
