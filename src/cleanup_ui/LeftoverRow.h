#pragma once

#include "tools/Leftover.h"

#include <QWidget>

class AuditModel;
class QCheckBox;

// One leftover of the Leftovers page: its tick, the app's name (marked when made from the
// identifier), the folders that hold it, its size and a button that shows it in the file manager.
class LeftoverRow : public QWidget
{
    Q_OBJECT
public:
    LeftoverRow(AuditModel &model, const Leftover &leftover, QWidget *parent = nullptr);

    const Leftover &leftover() const { return m_leftover; }
    QCheckBox *box() const { return m_box; }

    // "com.example.app: Caches, Preferences": each holding folder once, in character order.
    static QString locationsLine(const Leftover &leftover);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showTick();

    AuditModel &m_model;
    Leftover m_leftover;
    QCheckBox *m_box;
};
