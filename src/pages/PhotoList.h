#pragma once

#include "tools/LocatedPhoto.h"
#include "widgets/Card.h"

#include <QHash>
#include <QList>

class AuditModel;
class PhotoRow;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Spinner;

// The card of located photos: their count, a filter, the rows, and the buttons that tick them and
// make copies. Rows are built as they scroll into view.
class PhotoList : public Card
{
    Q_OBJECT

public:
    explicit PhotoList(AuditModel &model, QWidget *parent = nullptr);

    // Follows the model's photos, ticks and busy flag.
    void refresh();
    void refreshTicks();

    // The photos the filter lets through, in the model's order.
    QList<LocatedPhoto> shown() const;
    QList<PhotoRow *> rows() const { return m_rows; }

    QLabel *count() const { return m_count; }
    QLineEdit *filter() const { return m_filter; }
    QPushButton *lookAgain() const { return m_lookAgain; }
    QPushButton *selectAll() const { return m_selectAll; }
    QPushButton *selectNone() const { return m_selectNone; }
    QPushButton *makeCopies() const { return m_makeCopies; }
    Spinner *spinner() const { return m_spinner; }

private:
    void rebuildRows();
    void buildMoreRows();
    void fitRowArea();

    AuditModel &m_model;
    QLabel *m_count;
    QLineEdit *m_filter;
    Spinner *m_spinner;
    QPushButton *m_lookAgain;
    QScrollArea *m_rowArea;
    QWidget *m_rowPage;
    QVBoxLayout *m_rowColumn;
    QPushButton *m_selectAll;
    QPushButton *m_selectNone;
    QPushButton *m_makeCopies;
    QList<LocatedPhoto> m_shown;
    QList<PhotoRow *> m_rows;
    QString m_homePrefix;
};
