#pragma once

#include "widgets/Card.h"

class FigureText;
class QLabel;
class SymbolView;

// A figure with its symbol and a caption below it: free space, places with traces, entries removed.
// All three texts are shown as given. The figure's digits keep one width, and a new figure rolls
// its changed digits into place.
class StatTile : public Card
{
    Q_OBJECT
public:
    StatTile(const QString &value, const QString &caption, const QString &systemImage, QWidget *parent = nullptr);

    QString value() const;
    void setValue(const QString &value);
    QString caption() const;
    void setCaption(const QString &caption);
    FigureText *figure() const { return m_value; }

private:
    SymbolView *m_symbol;
    FigureText *m_value;
    QLabel *m_caption;
};
