#pragma once

#include "audit/CleanupSpace.h"
#include "cleanup/Cleaner.h"
#include "widgets/Card.h"

#include <QList>
#include <QPointer>

#include <optional>

class AuditModel;
class LinkButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StatTile;

// The result of a finished clean-up: how it went, what was cleared and what was left with the
// reason, the free space before and after, and (with `actions`) the follow-ups: Full Disk Access,
// emptying the Trash, the before-and-after PDF and hiding the result. The outcome is fixed for the
// panel's life; the space may still arrive after it.
class OutcomeView : public Card
{
    Q_OBJECT
public:
    OutcomeView(AuditModel &model, const Cleaner::Outcome &outcome, const std::optional<CleanupSpace> &space,
                bool actions, QWidget *parent = nullptr);

    const Cleaner::Outcome &outcome() const { return m_outcome; }
    void setSpace(const std::optional<CleanupSpace> &space);

    // Failures that mention a missing permission (case-sensitive: "permission" or "not permitted").
    int permissionFailures() const { return permissionFailures(m_outcome.failed); }
    static int permissionFailures(const QStringList &failed);
    static QString title(qsizetype failures);

    bool showsAllFailures() const { return m_showAll; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *doneButton() const { return m_done; }
    LinkButton *expandButton() const { return m_expand; }
    QPushButton *accessButton() const { return m_access; }
    QPushButton *emptyTrashButton() const { return m_emptyTrash; }
    QPushButton *saveButton() const { return m_save; }
    const QList<StatTile *> &tiles() const { return m_tiles; }
    // The rows of the failure list, those fading out on the way included.
    QWidget *failureList() const { return m_failedBox; }

private:
    void showFailures();
    void showExpandTitle();
    void showSaveButton();

    AuditModel &m_model;
    const Cleaner::Outcome m_outcome;
    const bool m_actions;
    bool m_showAll = false;

    QLabel *m_title;
    QPushButton *m_done = nullptr;
    QWidget *m_failedBox;
    QVBoxLayout *m_failed;
    LinkButton *m_expand = nullptr;
    QPushButton *m_access = nullptr;
    QWidget *m_space;
    QList<StatTile *> m_tiles;
    QWidget *m_trashRow = nullptr;
    QPushButton *m_emptyTrash = nullptr;
    QPushButton *m_save = nullptr;
};
