/*
 * Shows one WizardCategoryRow per category, plus a line asking for an audit while the model has no
 * sections. A click toggles that category in the wizard's category set, and categoriesChanged runs
 * showTicks to mirror the set in the rows. refresh runs on each model change that can alter offers
 * or the leftover search. It sets each row's status and whether the row can be clicked.
 */
#include "cleanup_ui/WizardChooseStep.h"

#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/WizardCategoryRow.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/SymbolLabel.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WizardChooseStep::WizardChooseStep(CleanupWizardView &wizard, QWidget *parent)
    : QWidget(parent), m_wizard(wizard),
      m_noReport(new SymbolLabel(u"info.circle"_s, Text::tr("Run an audit first, so Vellumark knows what's on this Mac.")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    m_noReport->setColor(Theme::Color::Secondary);
    column->addWidget(m_noReport);
    for (WizardCategory category : WizardCategories::all()) {
        auto *row = new WizardCategoryRow(category);
        connect(row, &WizardCategoryRow::clicked, this, [this, category] {
            QSet<WizardCategory> categories = m_wizard.categories();
            // remove returns false when the category was absent, in which case it is added, so
            // each click flips it.
            if (!categories.remove(category))
                categories.insert(category);
            m_wizard.setCategories(categories);
        });
        column->addWidget(row);
        m_rows.append(row);
    }
    column->addStretch(1);

    AuditModel &model = wizard.model();
    connect(&model, &AuditModel::sectionsChanged, this, &WizardChooseStep::refresh);
    connect(&model, &AuditModel::editorWorkspacesChanged, this, &WizardChooseStep::refresh);
    connect(&model, &AuditModel::leftoversChanged, this, &WizardChooseStep::refresh);
    connect(&model, &AuditModel::isFindingLeftoversChanged, this, &WizardChooseStep::refresh);
    connect(&wizard, &CleanupWizardView::categoriesChanged, this, &WizardChooseStep::showTicks);
    // Both run once here, because the connected signals only fire on later changes.
    refresh();
    showTicks();
}

void WizardChooseStep::refresh()
{
    const AuditModel &model = m_wizard.model();
    m_noReport->setVisible(model.sections().isEmpty());
    const QList<WizardPlans::Offer> offers = m_wizard.offered();
    for (WizardCategoryRow *row : std::as_const(m_rows)) {
        const QList<CleanupPlan> plans = WizardPlans::plans(offers, row->category());
        // Found plans win: for example, 3 plans with no known size read "3 items". Otherwise
        // leftovers still being searched read "Looking…", and anything else reads "Nothing found".
        if (!plans.isEmpty())
            row->setStatus(WizardPlans::amount(plans.size(), WizardPlans::knownBytes(plans)));
        else if (row->category() == WizardCategory::leftovers && model.isFindingLeftovers())
            row->setStatus(Text::tr("Looking…"));
        else
            row->setStatus(Text::tr("Nothing found"));
        // Any category without plans, including leftovers while still looking, is disabled and
        // dimmed.
        row->setOffers(!plans.isEmpty());
    }
}

void WizardChooseStep::showTicks()
{
    for (WizardCategoryRow *row : std::as_const(m_rows))
        row->setTicked(m_wizard.categories().contains(row->category()));
}
