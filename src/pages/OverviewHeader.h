#pragma once

#include <QHash>
#include <QWidget>

class AuditModel;
class QGraphicsOpacityEffect;
class QuickActions;
class StatTile;

// The overview's three figures (places with traces, space Clean Up could free, free space) over
// the quick actions; dimmed and still while an audit runs.
class OverviewHeader : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewHeader(AuditModel &model, QWidget *parent = nullptr);

    void refresh();
    // False while an audit runs: clicks and keys then do nothing here.
    bool takesInput() const { return m_takesInput; }
    StatTile *placesTile() const { return m_places; }
    StatTile *freedTile() const { return m_freed; }
    StatTile *freeTile() const { return m_free; }
    QuickActions *quickActions() const { return m_actions; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readFreeSpace();
    void setTakesInput(bool takes);
    void dim(bool on);

    AuditModel &m_model;
    StatTile *m_places;
    StatTile *m_freed;
    StatTile *m_free;
    QuickActions *m_actions;
    QGraphicsOpacityEffect *m_dim;
    bool m_reading = false;
    bool m_takesInput = true;
    bool m_dimmed = false;
    // The focus policies put aside while input is held back.
    QHash<QWidget *, Qt::FocusPolicy> m_focusPolicies;
};
