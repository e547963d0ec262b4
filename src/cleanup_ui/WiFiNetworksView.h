#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class AuditModel;
class LazyColumn;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;
class Spinner;

// The panel of the Wi-Fi Networks page: the remembered networks with their last-joined dates once
// read, a filter, two orders, ticks and Review…. It lists the networks the first time it comes on
// screen without a list.
class WiFiNetworksView : public QWidget
{
    Q_OBJECT

public:
    using LastJoined = QHash<QString, QDateTime>;

    explicit WiFiNetworksView(AuditModel &model, QWidget *parent = nullptr);

    // The networks holding the filter, in the model's order; all for an empty filter.
    static QStringList filtered(const QStringList &networks, const QString &filter);
    // Without dates, unchanged; otherwise a stable sort by date, networks without one counting
    // as the earliest: they come first oldest-first and last newest-first.
    static QStringList ordered(const QStringList &networks, const std::optional<LastJoined> &lastJoined, bool oldestFirst);
    // Without dates, never; without a date for the network, always; otherwise last joined more
    // than `days` whole days before `now`.
    static bool isUnused(const QString &network, const std::optional<LastJoined> &lastJoined, int days,
                         const QDateTime &now);

    bool oldestFirst() const;
    int unusedDays() const;
    void setUnusedDays(int days);
    QLineEdit *filterField() const { return m_filter; }
    SegmentedControl *order() const { return m_order; }
    LazyColumn *rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshRows();
    void refreshTicks();
    void refreshDates();
    void refreshActions();
    void addShown(bool unusedOnly);

    AuditModel &m_model;
    QStringList m_shown;

    QLabel *m_count;
    Spinner *m_reading;
    QPushButton *m_showLastUsed;
    QLabel *m_empty;
    QWidget *m_filterRow;
    QLineEdit *m_filter;
    SegmentedControl *m_order;
    LazyColumn *m_rows;
    QWidget *m_selectionRow;
    QPushButton *m_selectUnused;
    QComboBox *m_unusedFor;
    QPushButton *m_selectShown;
    QPushButton *m_review;
};
