#pragma once

#include <QList>
#include <QString>

// The five broad kinds of traces the clean-up wizard offers, in the order of its rows.
enum class WizardCategory { browsing, history, apps, backups, leftovers };

namespace WizardCategories {

const QList<WizardCategory> &all();
QString rawValue(WizardCategory category);
// Looked up in the interface language on every read.
QString title(WizardCategory category);
QString detail(WizardCategory category);
QString symbol(WizardCategory category);

// The category of a report section's plans, by the section's exact title.
WizardCategory forSection(const QString &sectionTitle);

} // namespace WizardCategories
