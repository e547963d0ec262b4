#pragma once

#include <QScrollArea>
#include <QTimer>

class AuditModel;
class Card;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SearchResultCard;

// The Word Search page: the query row, the run's progress and error, and the results of the last
// search place by place, with the filter row, the bar of ticked sites and the places where
// nothing matched. The results are laid out again (at most once a frame) when the search's
// fields change; ticks and the site bar follow the ticked sites in place.
class SearchView : public QScrollArea
{
    Q_OBJECT

public:
    explicit SearchView(AuditModel &model, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *stopButton() const { return m_stop; }
    QWidget *progressLine() const { return m_progress; }
    QLabel *errorLabel() const { return m_errorText; }
    QWidget *results() const { return m_results; }
    QPushButton *forgetButton() const { return m_forget; }
    const QList<SearchResultCard *> &cards() const { return m_cards; }

private:
    void showControls();
    void layOutResults();
    void showSiteBar();
    QWidget *filterRow(const QStringList &places);
    QWidget *siteBar();
    QWidget *missingPlaces(qsizetype count);

    AuditModel &m_model;
    QLineEdit *m_field;
    QPushButton *m_search;
    QPushButton *m_stop;
    QWidget *m_progress;
    QLabel *m_step;
    Card *m_error;
    QLabel *m_errorText;
    QWidget *m_divider;
    QWidget *m_results;
    QVBoxLayout *m_resultColumn;
    QLabel *m_siteText = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_forget = nullptr;
    QList<SearchResultCard *> m_cards;
    QTimer m_layout;
    bool m_showEmpty = false;
};
