#pragma once

#include "widgets/Theme.h"

#include <QWidget>

#include <optional>

class QLabel;
class SymbolView;

// A symbol followed by a text that wraps, both in one colour (or the surrounding text colour):
// warnings, done and failed rows, hints. The text is plain.
class SymbolLabel : public QWidget
{
    Q_OBJECT
public:
    SymbolLabel(const QString &systemImage, const QString &text, QWidget *parent = nullptr);
    SymbolView *symbol() const { return m_symbol; }

    QString text() const;
    // How wide it is with its text on one line: beside a badge it takes no more, so the badge
    // follows the text.
    int lineWidth() const;
    void setText(const QString &text);
    void setSystemImage(const QString &name);
    void setColor(Theme::Color color);
    void setTextStyle(Theme::TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitSymbol();

    SymbolView *m_symbol;
    QLabel *m_text;
};
