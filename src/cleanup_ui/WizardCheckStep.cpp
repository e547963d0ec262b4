/*
 * Lists the plans of the ticked categories as check rows under category headers, with a tick
 * summary, All and None buttons, and a spinner line while the wizard measures. The set of chosen
 * titles lives in the wizard. Row toggles, All and None each write a whole new set back through
 * setChosen. chosenChanged then runs showTicks, which sets every check box from that set and
 * redraws the summary. Model changes run rebuild, which recomputes the shown offers and recreates
 * the rows only when their content key differs.
 */
#include "cleanup_ui/WizardCheckStep.h"

#include "platform/SetTick.h"
#include "audit/AuditText.h"
#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/FigureLabel.h"
#include "widgets/FigureText.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The most lines a row's detail text may take, passed to each CheckRow.
constexpr int detailLines = 2;

SymbolLabel *groupHeader(WizardCategory category)
{
    auto *header = new SymbolLabel(WizardCategories::symbol(category), WizardCategories::title(category));
    header->setTextStyle(Theme::TextStyle::Subheadline, QFont::DemiBold);
    header->setColor(Theme::Color::Secondary);
    // groupTitles finds the headers by this object name, so it must stay unique to headers.
    header->setObjectName(u"group"_s);
    header->setContentsMargins(0, 6, 0, 0);
    return header;
}

} // namespace

WizardCheckStep::WizardCheckStep(CleanupWizardView &wizard, QWidget *parent)
    : QWidget(parent), m_wizard(wizard), m_summary(new FigureText),
      m_all(new QPushButton(Text::tr("All"))), m_none(new QPushButton(Text::tr("None"))), m_groups(new QVBoxLayout),
      m_measuring(new QWidget)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // A new count rolls its digits up into place.
    Theme::setTextStyle(m_summary, Theme::TextStyle::Headline);
    auto *summary = new QHBoxLayout;
    summary->addWidget(m_summary, 1, Qt::AlignVCenter);
    // Kept from becoming the default button when focused, so Return does not fire All or None.
    for (QPushButton *button : {m_all, m_none}) {
        button->setAutoDefault(false);
        summary->addWidget(button, 0, Qt::AlignVCenter);
    }
    column->addLayout(summary);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(12);
    column->addLayout(m_groups);

    auto *measuring = new QHBoxLayout(m_measuring);
    measuring->setContentsMargins(0, 0, 0, 0);
    measuring->setSpacing(8);
    auto *spinner = new Spinner;
    measuring->addWidget(spinner, 0, Qt::AlignVCenter);
    QLabel *measuringText = PlainLabel::make(Text::tr("Measuring what goes…"));
    Theme::setTextColor(measuringText, Theme::Color::Secondary);
    measuring->addWidget(measuringText, 1, Qt::AlignVCenter);
    column->addWidget(m_measuring);
    column->addStretch(1);

    // All and None act on the plans on show only; other chosen titles stay.
    connect(m_all, &QPushButton::clicked, this, [this] {
        // Starts from the full chosen set, so titles outside the shown categories keep their
        // ticks.
        QSet<QString> chosen = m_wizard.chosen();
        for (const WizardPlans::Offer &offer : std::as_const(m_shown))
            chosen.insert(offer.plan.title);
        m_wizard.setChosen(chosen);
    });
    connect(m_none, &QPushButton::clicked, this, [this] {
        QSet<QString> chosen = m_wizard.chosen();
        for (const WizardPlans::Offer &offer : std::as_const(m_shown))
            chosen.remove(offer.plan.title);
        m_wizard.setChosen(chosen);
    });

    AuditModel &model = wizard.model();
    // Each of these model changes can change what is offered; rebuild's key check decides whether
    // the rows really change.
    connect(&model, &AuditModel::sectionsChanged, this, &WizardCheckStep::rebuild);
    connect(&model, &AuditModel::editorWorkspacesChanged, this, &WizardCheckStep::rebuild);
    connect(&model, &AuditModel::leftoversChanged, this, &WizardCheckStep::rebuild);
    connect(&wizard, &CleanupWizardView::chosenChanged, this, &WizardCheckStep::showTicks);
    connect(&wizard, &CleanupWizardView::isMeasuringChanged, this,
            [this] { m_measuring->setVisible(m_wizard.isMeasuring()); });
    // Sets the starting visibility, since isMeasuringChanged only fires on later changes.
    m_measuring->setVisible(wizard.isMeasuring());
    rebuild();
}

CheckRow *WizardCheckStep::row(const QString &title) const
{
    for (CheckRow *row : m_rows) {
        if (row->property("plan").toString() == title)
            return row;
    }
    return nullptr;
}

QStringList WizardCheckStep::groupTitles() const
{
    QStringList titles;
    for (const SymbolLabel *header : findChildren<SymbolLabel *>(u"group"_s))
        titles.append(header->text());
    return titles;
}

void WizardCheckStep::rebuild()
{
    m_shown = WizardPlans::shown(m_wizard.offered(), m_wizard.categories());
    // What the rows show: a new audit with the same plans keeps them, ticks and focus alike.
    QStringList key;
    // One tab-joined line per offer: category, title, size (-1 when unknown), detail and the
    // permanent flag. If every line matches the last key, the same rows would be drawn in the same
    // order, so they are kept.
    for (const WizardPlans::Offer &offer : std::as_const(m_shown)) {
        key.append(WizardCategories::rawValue(offer.category) + u'\t' + offer.plan.title + u'\t'
                   + QString::number(offer.plan.bytes.value_or(-1)) + u'\t' + offer.plan.detail + u'\t'
                   + QString::number(offer.plan.isPermanent));
    }
    if (key != m_shownKey) {
        m_shownKey = key;
        // m_rows is emptied before its widgets are deleted, so it never holds dangling rows;
        // deleting a row also drops its toggled connection.
        m_rows.clear();
        while (QLayoutItem *item = m_groups->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Groups follow WizardCategories::all() order, not offer order, and a category with no
        // shown plans gets no header.
        for (WizardCategory category : WizardCategories::all()) {
            const QList<CleanupPlan> plans = WizardPlans::plans(m_shown, category);
            if (plans.isEmpty())
                continue;
            m_groups->addWidget(groupHeader(category));
            for (const CleanupPlan &plan : plans) {
                auto *row = new CheckRow(AuditText::label(plan.title), plan.detail, detailLines);
                // The raw title is stored here because the row shows AuditText::label instead;
                // row() and showTicks match on this property.
                row->setProperty("plan", plan.title);
                Theme::setTextStyle(row->detailLabel(), Theme::TextStyle::Caption);
                row->setDetailSpacing(1);
                Theme::setTextStyle(row->titleLabel(), Theme::TextStyle::Body, QFont::Medium);
                if (plan.isPermanent)
                    row->addTitleBadge(PageParts::permanentBadge(0), 6);
                // A size shows only when it is known and positive; unknown or zero sizes show
                // nothing.
                if (plan.bytes.value_or(0) > 0)
                    row->addAccessory(FigureLabel::secondary(ByteCount::format(*plan.bytes), Theme::TextStyle::Callout));
                // The title is captured by value, so the lambda stays valid after m_shown is
                // replaced.
                connect(row, &CheckRow::toggled, this, [this, title = plan.title](bool on) {
                    m_wizard.setChosen(withTick(m_wizard.chosen(), title, on));
                });
                m_groups->addWidget(row);
                m_rows.append(row);
            }
        }
    }
    // Runs even when the rows are kept, because the chosen set or the summary's totals may still
    // differ.
    showTicks();
}

void WizardCheckStep::showTicks()
{
    const QSet<QString> &chosen = m_wizard.chosen();
    for (CheckRow *row : std::as_const(m_rows)) {
        // Blocks toggled while setting the box, so it does not call setChosen and re-enter
        // showTicks.
        const QSignalBlocker quiet(row);
        row->setChecked(chosen.contains(row->property("plan").toString()));
    }
    // The summary uses the current m_shown, so rebuild must set m_shown before calling this.
    m_summary->setText(WizardPlans::summary(m_shown, chosen));
}
