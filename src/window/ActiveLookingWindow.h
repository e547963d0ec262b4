#pragma once

#include <QWidget>

// The window of the captures: it always draws in the active look (the coloured title-bar buttons,
// the active colours of its content) whether or not it has the focus or is on screen. It draws its
// own title bar, since a grab of a window never holds the system's.
class ActiveLookingWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ActiveLookingWindow(QWidget *parent = nullptr);

    // The height of the title bar drawn above the content, in device-independent pixels.
    static constexpr int titleBarHeight = 52;

    // Whether `widget` draws as in the active window: its window is active, or is a capture window,
    // which counts as active all along, sheets over it or not.
    static bool looksActive(const QWidget *widget);

    // Takes over `content` and fills the window below the title bar with it.
    void setContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void keepActiveColours();
    bool m_adjusting = false;
};
