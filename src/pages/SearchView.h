#pragma once

#include "pages/SearchResults.h"
#include "widgets/CoalescedRefresh.h"
#include "widgets/LazyColumn.h"

#include <QMultiHash>
#include <QPointer>
#include <QSet>

class AuditModel;
class ClampedLabel;
class Card;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class SearchResultCard;
class SearchResultRow;

// The Word Search page: the query row, the run's progress and error, and the results of the last
// search place by place, with the filter row, the bar of ticked sites and the places where
// nothing matched. The results are rows of one lazy column, made as they come into view: a new
// batch of output or a change of the filter (at most once a frame) keeps the rows that stay and
// only adds, drops or refreshes the others; a tick touches only the boxes of its site.
class SearchView : public LazyColumn
{
    Q_OBJECT

public:
    explicit SearchView(AuditModel &model, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *stopButton() const { return m_stop; }
    QWidget *progressLine() const { return m_progress; }
    QLabel *errorLabel() const { return m_errorText; }
    QLabel *summaryLabel() const { return m_summary; }
    ClampedLabel *siteText() const { return m_siteText; }
    QWidget *siteBar() const;
    QWidget *filterRow() const { return m_filterRow; }
    QPushButton *showAllButton() const { return m_showAll; }
    QPushButton *forgetButton() const { return m_forget; }
    QToolButton *emptyToggle() const { return m_emptyToggle; }
    // The labels of the places without matches.
    const QList<QLabel *> &emptyRows() const { return m_emptyRows; }
    // The rows made so far, in order.
    QList<SearchResultCard *> cards() const;
    QList<SearchResultRow *> resultRows() const;
    // Whether the last change of the model's search fields is shown.
    bool isCurrent() const { return !m_refresh.pending(); }

private:
    void showControls();
    void layOutResults();
    void showFilterRow(const QStringList &places);
    void showSiteBar();
    void showTicks();
    void showEmptyPlaces(const QList<Finding> &missing, bool shown);
    QWidget *makeRow(int index);
    bool refreshRow(QWidget *row, int index) const;
    int estimate(int index, int width) const;
    void measureLines();

    AuditModel &m_model;
    QLineEdit *m_field;
    QPushButton *m_search;
    QPushButton *m_stop;
    QWidget *m_progress;
    QLabel *m_step;
    Card *m_error;
    QLabel *m_errorText;
    QWidget *m_divider;
    QLabel *m_summary;
    QVBoxLayout *m_topColumn;
    QWidget *m_filterRow;
    QComboBox *m_placeBox;
    QComboBox *m_periodBox;
    QPushButton *m_showAll;
    QStringList m_filterPlaces;
    Card *m_siteBar;
    ClampedLabel *m_siteText;
    QPushButton *m_clear;
    QPushButton *m_forget;
    QWidget *m_empty;
    QToolButton *m_emptyToggle;
    QWidget *m_emptyList;
    QList<QLabel *> m_emptyRows;
    bool m_showEmpty = false;

    // What the rows show: the sections as last laid out, and one line per row.
    QList<ReportSection> m_sections;
    QList<SearchResults::Line> m_lines;
    bool m_filtered = false;
    // The tick of every row made that has a site, by host; the ticks as last shown.
    QMultiHash<QString, QPointer<QCheckBox>> m_boxes;
    QSet<QString> m_ticked;
    CoalescedRefresh m_refresh;
    // The heights the estimates of rows not made yet are built from, measured once per font.
    struct Lines
    {
        int callout = 0;
        int body = 0;
        int title = 0;
        int button = 0;
    } m_lineHeights;

protected:
    void changeEvent(QEvent *event) override;
};
