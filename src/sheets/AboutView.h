#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;
class AcknowledgementsView;

// The About window's content: version, what the program does, the acknowledgements, the links and
// the disclaimer, scrolling inside a fixed frame.
class AboutView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutView(QWidget *parent = nullptr);

    QPushButton *welcomeButton() const { return m_welcome; }
    QToolButton *acknowledgementsToggle() const { return m_toggle; }
    AcknowledgementsView *acknowledgements() const { return m_acknowledgements; }

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    // "Show Welcome Screen": the main window should present the welcome sheet.
    void showWelcomeRequested();

private:
    void setAcknowledgementsOpen(bool open);

    QPushButton *m_welcome;
    QToolButton *m_toggle;
    AcknowledgementsView *m_acknowledgements;
};
