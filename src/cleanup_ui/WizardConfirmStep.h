#pragma once

#include <QList>
#include <QWidget>

class CleanupWizardView;
class QPushButton;
class StatTile;
class SymbolLabel;

// The wizard's third step: what the measured plans will do, in three figures and a list with the
// plans that can't be undone marked, the apps to quit first with Check Again, and a note on the
// backups and the audit that follows.
class WizardConfirmStep : public QWidget
{
    Q_OBJECT
public:
    explicit WizardConfirmStep(CleanupWizardView &wizard, QWidget *parent = nullptr);

    const QList<StatTile *> &tiles() const { return m_tiles; }
    SymbolLabel *permanentLine() const { return m_permanent; }
    SymbolLabel *quitLine() const { return m_quitLine; }
    QWidget *quitRow() const { return m_quitRow; }
    QPushButton *checkAgainButton() const { return m_checkAgain; }

private:
    void showAppsToQuit();
    void checkAgain();

    CleanupWizardView &m_wizard;
    QList<StatTile *> m_tiles;
    SymbolLabel *m_permanent = nullptr;
    QWidget *m_quitRow;
    SymbolLabel *m_quitLine;
    QPushButton *m_checkAgain;
};
