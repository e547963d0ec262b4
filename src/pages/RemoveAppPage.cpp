/*
 * Lets the user choose an installed app for removal and shows what the model found for it. The
 * chooser holds the drop box, a "looking" line, a spinner until the app list arrives, a filter
 * field and the app grid; an app chosen from the grid, the open panel or a drop goes to the
 * model's chooseAppForRemoval. Model signals drive two methods: showRemoval rebuilds the removal
 * card and then calls showState, which sets each part's visibility from the model and the filter
 * text. Showing the page starts loading the app list while the model has none.
 */
#include "pages/RemoveAppPage.h"

#include "model/AuditModel.h"
#include "pages/AppGrid.h"
#include "pages/DropBox.h"
#include "pages/RemovalCard.h"
#include "platform/AppBundle.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFilterWidth = 260;

// completeBaseName drops only the last extension: "/Applications/Sample Notes.app" gives "Sample
// Notes", the text the filter is matched against.
QString appName(const QUrl &app)
{
    return QFileInfo(app.toLocalFile()).completeBaseName();
}

} // namespace

RemoveAppPage::RemoveAppPage(AuditModel &model, QWidget *parent)
    : CleanupPage(model, Text::tr("Remove an App"), QStringLiteral("xmark.app"), PageTint::removeApp,
                  Text::tr("Dragging an app to the Trash leaves its data behind: settings, caches, containers, saved "
                           "windows and startup items.")
                      + QLatin1Char(' ')
                      + Text::tr("Choose an app to see everything it keeps, then move all of it to the Trash in one go."),
                  new QWidget, parent),
      m_chooser(new QWidget), m_drop(new DropBox), m_reading(new QWidget), m_listSpinner(new Spinner),
      m_filter(new QLineEdit), m_grid(new AppGrid), m_cardSlot(new QVBoxLayout), m_error(new QWidget),
      m_errorText(PlainLabel::wrapping({}))
{
    auto *column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *chooser = new QVBoxLayout(m_chooser);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->setSpacing(16);
    chooser->addWidget(m_drop);
    auto *reading = new QHBoxLayout(m_reading);
    reading->setContentsMargins(0, 0, 0, 0);
    auto *readingSpinner = new Spinner;
    readingSpinner->setDiameter(14);
    reading->addWidget(readingSpinner);
    reading->addWidget(PlainLabel::make(Text::tr("Looking for everything it keeps…")));
    reading->addStretch(1);
    chooser->addWidget(m_reading);
    m_listSpinner->setDiameter(14);
    chooser->addWidget(m_listSpinner);
    m_filter->setPlaceholderText(Text::tr("Filter apps"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setMaximumWidth(kFilterWidth);
    chooser->addWidget(m_filter);
    chooser->addWidget(m_grid);
    column->addWidget(m_chooser);

    m_cardSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cardSlot);

    auto *error = new QHBoxLayout(m_error);
    error->setContentsMargins(0, 0, 0, 0);
    auto *warning = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"));
    warning->setColor(Theme::Color::Orange);
    error->addWidget(warning, 0, Qt::AlignTop);
    Theme::setTextColor(m_errorText, Theme::Color::Orange);
    error->addWidget(m_errorText, 1);
    column->addWidget(m_error);

    // Drags reach the page through its viewport, whatever part of the page they hover.
    viewport()->setAcceptDrops(true);
    connect(m_drop->chooseButton(), &QPushButton::clicked, this, &RemoveAppPage::choose);
    connect(m_grid, &AppGrid::chosen, &model, &AuditModel::chooseAppForRemoval);
    // Each edit reruns showState, which filters the model's full list again instead of narrowing
    // the last result.
    connect(m_filter, &QLineEdit::textChanged, this, &RemoveAppPage::showState);
    connect(&model, &AuditModel::removableAppsChanged, this, &RemoveAppPage::showState);
    connect(&model, &AuditModel::isFindingRemovalChanged, this, &RemoveAppPage::showState);
    connect(&model, &AuditModel::removalErrorChanged, this, &RemoveAppPage::showState);
    connect(&model, &AuditModel::removalChanged, this, &RemoveAppPage::showRemoval);
    showRemoval();
}

QList<QUrl> RemoveAppPage::shownApps(const QList<QUrl> &apps, const QString &filter)
{
    // A case-insensitive substring match: the filter "note" keeps "Sample Notes.app".
    if (filter.isEmpty())
        return apps;
    QList<QUrl> shown;
    for (const QUrl &app : apps) {
        if (appName(app).contains(filter, Qt::CaseInsensitive))
            shown.append(app);
    }
    return shown;
}

std::optional<QUrl> RemoveAppPage::droppedApp(const QList<QUrl> &urls)
{
    // Only the first URL counts; the rest of a multi-item drop is ignored.
    return urls.isEmpty() ? std::nullopt : AppBundle::appURL(urls.first());
}

void RemoveAppPage::showEvent(QShowEvent *event)
{
    CleanupPage::showEvent(event);
    // Loads only while the model's list is unset; later shows reuse the list already read.
    if (!model().removableApps())
        model().loadRemovableApps();
}

void RemoveAppPage::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without URLs is left unaccepted, so the drop box is not highlighted for it.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropping(true);
}

void RemoveAppPage::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The highlight is cleared before the base class handles the leave.
    setDropping(false);
    CleanupPage::dragLeaveEvent(event);
}

void RemoveAppPage::dropEvent(QDropEvent *event)
{
    // The highlight goes off on every drop, including one that chooses nothing.
    setDropping(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Any list of URLs is accepted; when droppedApp finds no app in it, nothing is chosen.
    event->acceptProposedAction();
    if (const std::optional<QUrl> app = droppedApp(urls))
        model().chooseAppForRemoval(*app);
}

void RemoveAppPage::choose()
{
    QFileDialog panel(this);
    panel.setDirectory(SystemPaths::path(QStringLiteral("/Applications")));
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(Text::tr("Applications") + QStringLiteral(" (*.app)"));
    panel.setLabelText(QFileDialog::Accept, Text::tr("Choose", "The button in the panel for choosing an app"));
    // A cancelled panel or an empty selection leaves the model untouched; only the first selected
    // URL is used.
    if (panel.exec() == QDialog::Accepted && !panel.selectedUrls().isEmpty())
        model().chooseAppForRemoval(panel.selectedUrls().first());
}

void RemoveAppPage::setDropping(bool dropping)
{
    m_dropping = dropping;
    m_drop->setDropping(dropping);
}

void RemoveAppPage::showRemoval()
{
    // Deleting a null card does nothing; the old card always goes before a new one is made, so the
    // slot holds at most one card.
    delete m_card;
    m_card = nullptr;
    if (const std::optional<AppRemoval> &removal = model().removal()) {
        m_card = new RemovalCard(model(), *removal);
        m_cardSlot->addWidget(m_card);
        m_card->show();
    }
    // Runs after the card changes because the chooser's visibility depends on whether a card
    // exists.
    showState();
}

void RemoveAppPage::showState()
{
    const std::optional<QList<QUrl>> &apps = model().removableApps();
    // The chooser and the card take turns: the chooser is shown only while there is no card.
    m_chooser->setVisible(!m_card);
    m_reading->setVisible(model().isFindingRemoval());
    // The spinner shows only until the app list arrives; the filter and grid only after it.
    m_listSpinner->setVisible(!apps);
    m_filter->setVisible(apps.has_value());
    m_grid->setVisible(apps.has_value());
    if (apps)
        m_grid->setApps(shownApps(*apps, m_filter->text()));
    m_error->setVisible(model().removalError().has_value());
    // Falls back to an empty text when there is no error, so an earlier message does not linger.
    m_errorText->setText(model().removalError().value_or(QString()));
}
