#pragma once

#include "tools/RememberedAddress.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class AuditModel;
class Card;
class LazyColumn;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spinner;

// The content of the Remembered Addresses page: the Full Disk Access panel, a loading indicator,
// the empty text, or the list with its filter, ticks and Review…. It reads the list the first
// time it comes on screen without one.
class AddressesView : public QWidget
{
    Q_OBJECT

public:
    explicit AddressesView(AuditModel &model, QWidget *parent = nullptr);

    // The addresses whose address or name holds the filter, in list order; all for an empty filter.
    static QList<RememberedAddress> shown(const QList<RememberedAddress> &addresses, const QString &filter);
    // No date, or last used more than `days` whole days before `now`.
    static bool isUnused(const RememberedAddress &address, int days, const QDateTime &now);

    int unusedDays() const;
    void setUnusedDays(int days);
    QLineEdit *filterField() const { return m_filter; }
    LazyColumn *rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshState();
    void refreshRows();
    void refreshTicks();
    void refreshDates();
    void refreshActions();
    void selectUnused();

    AuditModel &m_model;
    QList<RememberedAddress> m_shown;

    Card *m_accessPanel;
    Spinner *m_loading;
    QLabel *m_empty;
    Card *m_list;
    QLabel *m_count;
    QLineEdit *m_filter;
    LazyColumn *m_rows;
    QComboBox *m_unusedFor;
    Spinner *m_cleaning;
    QPushButton *m_review;
};
