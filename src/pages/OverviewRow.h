#pragma once

#include "widgets/Theme.h"

#include <QWidget>

class QLabel;
class SymbolView;

// One clickable row of the overview's list: a symbol in a 22-point slot, a title with a line of
// detail under it, and optionally a chevron. The whole row takes the click.
class OverviewRow : public QWidget
{
    Q_OBJECT

public:
    OverviewRow(bool chevron, QWidget *parent = nullptr);

    void set(const QString &systemImage, std::optional<Theme::Color> color, const QString &title,
             const QString &detail);
    QString title() const;
    QString detail() const;
    QString systemImage() const;
    std::optional<Theme::Color> symbolColor() const { return m_color; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SymbolView *m_symbol;
    QLabel *m_title;
    QLabel *m_detail;
    std::optional<Theme::Color> m_color;
};
