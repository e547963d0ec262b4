#pragma once

#include "tools/Leftover.h"
#include "widgets/Card.h"

#include <QList>

class AuditModel;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;

// The Leftovers page's card: the summary, the find button, one row per leftover and the buttons
// that tick all, none, and review the ticked ones.
class LeftoversView : public Card
{
    Q_OBJECT
public:
    explicit LeftoversView(AuditModel &model, QWidget *parent = nullptr);

    QPushButton *findButton() const { return m_find; }
    QPushButton *reviewButton() const { return m_review; }
    QWidget *rows() const { return m_rows; }
    // Rows are made as they come near the visible part of the page, a few dozen at a time.
    int builtRows() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRows();
    void buildMoreRows();
    void update();

    AuditModel &m_model;
    QLabel *m_summary;
    Spinner *m_spinner;
    QPushButton *m_find;
    QLabel *m_none;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
    QWidget *m_buttons;
    QPushButton *m_review;
    QList<Leftover> m_shown;  // the list the rows are made from
};
