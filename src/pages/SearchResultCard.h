#pragma once

#include "pages/SearchResults.h"

#include <QWidget>

#include <optional>

class AboutText;
class ClampedLabel;
class FigureText;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QToolButton;
class SymbolLabel;
class SymbolView;

// The results are one long column of rows made as they come into view, so a card of a thousand
// items is not made at once: a card is drawn by its header row and one row per item, each
// painting its own stretch of the card's rounded fill.
class CardSegment : public QWidget
{
public:
    explicit CardSegment(QWidget *parent = nullptr);

protected:
    // `gap`: clear space above the fill; `top`/`bottom`: the row starts or ends its card.
    void setShape(int gap, bool top, bool bottom);
    void paintEvent(QPaintEvent *event) override;

private:
    int m_gap = 0;
    bool m_top = false;
    bool m_bottom = false;
};

// The header of one finding's card: its status, label and value (or how many of its items the
// filter shows), and "Show in Finder" for its path.
class SearchResultCard : public CardSegment
{
public:
    explicit SearchResultCard(const SearchResults::Line &line, bool filtered, QWidget *parent = nullptr);

    // True when anything shown changed.
    bool set(const SearchResults::Line &line, bool filtered);
    const Finding &finding() const { return m_line.finding; }
    QString valueText() const;

private:
    void showFinding(bool filtered);

    SearchResults::Line m_line;
    bool m_filtered = false;
    QBoxLayout *m_column;
    SymbolView *m_status;
    QLabel *m_label;
    QLabel *m_value;
    QToolButton *m_finder;
};

// One item of a card: a tick for its web site, its count in digits of equal width, its text cut
// at three lines, and a button that shows its file.
class SearchResultRow : public CardSegment
{
public:
    explicit SearchResultRow(const SearchResults::Line &line, QWidget *parent = nullptr);

    bool set(const SearchResults::Line &line);
    const ReportItem &item() const { return m_line.item; }
    // The tick and the site it forgets, when the item has one.
    QCheckBox *siteBox() const { return m_box; }
    const std::optional<QString> &site() const { return m_site; }
    FigureText *countText() const { return m_count; }
    ClampedLabel *textLabel() const { return m_text; }

private:
    void fit();

    SearchResults::Line m_line;
    std::optional<QString> m_site;
    QCheckBox *m_box = nullptr;
    FigureText *m_count = nullptr;
    ClampedLabel *m_text;
};

// The heading of a place's block: its title with the place's symbol, and its explanation.
class SearchPlaceTitle : public QWidget
{
public:
    explicit SearchPlaceTitle(const ReportSection &section, QWidget *parent = nullptr);

    bool set(const ReportSection &section);
    QString title() const;

private:
    SymbolLabel *m_title;
    AboutText *m_about;
    std::optional<QString> m_aboutText;
    std::optional<QUrl> m_url;
    QString m_sectionTitle;
};
