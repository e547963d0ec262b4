#pragma once

#include "cleanup_ui/CleanupPage.h"

#include <QUrl>

class AppGrid;
class DropBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class RemovalCard;
class Spinner;
class SymbolLabel;

// Choose an installed app, from the grid, an open panel or by dropping it on the page, and see
// everything it keeps; the chosen app's card replaces the chooser.
class RemoveAppPage : public CleanupPage
{
    Q_OBJECT
public:
    explicit RemoveAppPage(AuditModel &model, QWidget *parent = nullptr);

    QLineEdit *filter() const { return m_filter; }
    AppGrid *grid() const { return m_grid; }
    RemovalCard *card() const { return m_card; }
    bool isDropping() const { return m_dropping; }

    // The apps whose bundle name holds `filter`, ignoring case; all of them for an empty filter.
    static QList<QUrl> shownApps(const QList<QUrl> &apps, const QString &filter);
    // The dropped item that chooses an app: the first one, when it is a bundle ending in ".app".
    static std::optional<QUrl> droppedApp(const QList<QUrl> &urls);

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void choose();
    void setDropping(bool dropping);
    void showRemoval();
    void showState();

    QWidget *m_chooser;
    DropBox *m_drop;
    QWidget *m_reading;
    Spinner *m_listSpinner;
    QLineEdit *m_filter;
    AppGrid *m_grid;
    QVBoxLayout *m_cardSlot;
    RemovalCard *m_card = nullptr;
    QWidget *m_error;
    QLabel *m_errorText;
    bool m_dropping = false;
};
