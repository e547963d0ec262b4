/*
 * Builds the main window's toolbar and keeps it in step with the audit model. From the left it
 * holds an eliding subtitle, the Top Sites and Deep Scan toggles bound both ways to the model, an
 * Export menu button, then a spinner, Stop and Run Audit. refresh runs at construction and on each
 * of four model signals; it resets the subtitle, enables Export, and shows either the running or
 * the idle controls. paintEvent fills the bar itself and draws a one-pixel separator along its
 * bottom.
 */
#include "window/MainToolbar.h"

#include "window/ToolbarButton.h"
#include "window/WindowText.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The action's button, placed on the bar; the bar's item that holds it shows and hides it.
QAction *place(QToolBar *bar, QAction *action, const QString &symbol)
{
    auto *button = new ToolbarButton(symbol);
    button->setDefaultAction(action);
    // Returns the bar's own QAction for the widget, not `action`; callers that need to hide the
    // button keep this one.
    return bar->addWidget(button);
}

QAction *toggle(QToolBar *bar, const QString &title, const QString &symbol, const QString &tip, bool on)
{
    auto *action = new QAction(title, bar);
    action->setCheckable(true);
    action->setChecked(on);
    action->setToolTip(tip);
    // The placed item is not kept, so a toggle's button cannot be hidden through it.
    place(bar, action, symbol);
    return action;
}

} // namespace

MainToolbar::MainToolbar(AuditModel &model, QWidget *parent)
    : QToolBar(parent), m_model(model), m_subtitle(new ElidedLabel),
      m_export(new ToolbarButton(u"square.and.arrow.up"_s))
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize({16, 16});
    // A unified toolbar's rhythm: items 8 points apart, the bar 6 points around them.
    setContentsMargins(8, 6, 8, 6);
    layout()->setSpacing(8);

    // The text gives way before any button does: cut with an ellipsis, never pushed behind the chevron.
    Theme::setTextStyle(m_subtitle, Theme::TextStyle::Callout);
    m_subtitle->setContentsMargins(8, 0, 8, 0);
    // Expanding takes the spare width, which keeps the later buttons at the bar's right end.
    m_subtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Theme::setTextColor(m_subtitle, Theme::Color::Secondary);
    addWidget(m_subtitle);

    m_topSites = toggle(this, Text::tr("Top Sites"), u"list.number"_s,
                        Text::tr("Also list the 10 most visited sites in each history. Shows site names on screen."),
                        model.includeTopSites());
    // The binding runs both ways: toggled writes to the model, and the model's change signal sets
    // the check back. setChecked with an unchanged value emits no toggled, so the round trip stops
    // there.
    connect(m_topSites, &QAction::toggled, &model, &AuditModel::setIncludeTopSites);
    connect(&model, &AuditModel::includeTopSitesChanged, m_topSites,
            [this] { m_topSites->setChecked(m_model.includeTopSites()); });
    m_deepScan = toggle(this, Text::tr("Deep Scan"), u"magnifyingglass"_s,
                        Text::tr("Also look inside Library and hidden folders for images and videos. Takes several "
                                 "minutes."),
                        model.deepScan());
    connect(m_deepScan, &QAction::toggled, &model, &AuditModel::setDeepScan);
    connect(&model, &AuditModel::deepScanChanged, m_deepScan, [this] { m_deepScan->setChecked(m_model.deepScan()); });

    auto *menu = new QMenu(m_export);
    connect(menu->addAction(Text::tr("Save as Text…")), &QAction::triggered, &model, &AuditModel::saveReport);
    connect(menu->addAction(Text::tr("Save as PDF…")), &QAction::triggered, &model, &AuditModel::savePDF);
    connect(menu->addAction(Text::tr("Copy as Text")), &QAction::triggered, &model, &AuditModel::copyReport);
    m_export->setMenu(menu);
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    m_export->setPopupMode(QToolButton::InstantPopup);
    m_export->setText(Text::tr("Export"));
    m_export->setToolTip(Text::tr("Save or copy the report as text"));
    addWidget(m_export);

    // The bar's action for the spinner is kept, because setVisible on that action is what hides
    // the spinner on the bar.
    m_spinner = addWidget(new Spinner);
    m_stop = new QAction(Text::tr("Stop"), this);
    connect(m_stop, &QAction::triggered, &model, &AuditModel::stop);
    m_stopItem = place(this, m_stop, u"stop.fill"_s);
    m_run = new QAction(Text::tr("Run Audit"), this);
    connect(m_run, &QAction::triggered, &model, &AuditModel::start);
    m_runItem = place(this, m_run, u"play.fill"_s);

    // The braced list needs all four signals to share one type; each of them reruns refresh.
    for (auto signal : {&AuditModel::isRunningChanged, &AuditModel::sectionsChanged, &AuditModel::currentStepChanged,
                        &AuditModel::metaChanged})
        connect(&model, signal, this, &MainToolbar::refresh);
    refresh();
}

void MainToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Paints the whole bar with the palette's window colour instead of leaving it to the style.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Fills the bottom pixel row, e.g. y = 43 when the bar is 44 high.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::color(Theme::Color::Separator));
}

void MainToolbar::refresh()
{
    const bool running = m_model.isRunning();
    m_subtitle->setText(WindowText::subtitle(running, m_model.currentStep(), m_model.meta()));
    // Export waits for a finished report, so it is off while an audit runs and while there are no
    // sections.
    m_export->setEnabled(!running && !m_model.sections().isEmpty());
    m_spinner->setVisible(running);
    // The action and the bar item holding its button are set together; the item is what shows or
    // hides the button on the bar.
    for (QAction *stop : {m_stop, m_stopItem})
        stop->setVisible(running);
    for (QAction *run : {m_run, m_runItem})
        run->setVisible(!running);
}
