#pragma once

#include <QWidget>

class QPushButton;
class SymbolView;

// Where an app can be dropped: a symbol, the invitation and the button that opens the panel,
// inside a dashed outline that takes the accent colour while a drag hovers over the page.
class DropBox : public QWidget
{
    Q_OBJECT
public:
    explicit DropBox(QWidget *parent = nullptr);

    QPushButton *chooseButton() const { return m_choose; }
    void setDropping(bool dropping);
    bool isDropping() const { return m_dropping; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolView *m_symbol;
    QPushButton *m_choose;
    bool m_dropping = false;
};
