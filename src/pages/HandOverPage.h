#pragma once

#include "widgets/ScrollPage.h"

class AuditModel;
class HandOverStepCard;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

// The Hand Over This Mac page: the seven steps as numbered cards under a progress count. The
// checks run again every time the page comes on screen.
class HandOverPage : public ScrollPage
{
    Q_OBJECT

public:
    explicit HandOverPage(AuditModel &model, QWidget *parent = nullptr);

    AuditModel &model() const { return m_model; }

    QLabel *progressText() const { return m_progressText; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *checkAgain() const { return m_checkAgain; }
    QList<HandOverStepCard *> cards() const { return m_cards; }
    // The Erase Assistant confirmation while it shows; null otherwise.
    QMessageBox *eraseConfirmation() const { return m_confirmErase; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshChecks();
    void refreshProgress();
    void confirmErase();

    AuditModel &m_model;
    QLabel *m_progressText;
    QProgressBar *m_progressBar;
    QPushButton *m_checkAgain;
    QList<HandOverStepCard *> m_cards;
    QMessageBox *m_confirmErase = nullptr;
};
