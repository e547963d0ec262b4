#pragma once

#include "cleanup/CleanupOptions.h"
#include "cleanup/CleanupPlan.h"
#include "cleanup_ui/WizardCategory.h"
#include "tools/Leftover.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What the clean-up wizard offers and how its ticks turn into plans, over plain values.
namespace WizardPlans {

struct Offer
{
    WizardCategory category;
    CleanupPlan plan;
};

// Every catalogue plan in report order, in its section's category, then one plan per leftover
// (when leftovers were looked for), in the leftovers' category.
QList<Offer> offered(const QList<CleanupOptions::PlanGroup> &groups, const std::optional<QList<Leftover>> &leftovers);

// The offers whose category is in `categories`, in offered order.
QList<Offer> shown(const QList<Offer> &offers, const QSet<WizardCategory> &categories);
// The plans of the offers in `category`.
QList<CleanupPlan> plans(const QList<Offer> &offers, WizardCategory category);
// The sum of the known sizes.
qint64 knownBytes(const QList<CleanupPlan> &plans);

// The status text of a category row with `count` plans of `bytes` known bytes.
QString amount(qint64 count, qint64 bytes);

// The titles ticked for the user when they leave the categories: every plan of the ticked
// categories except those that can't be undone and the device backups.
QSet<QString> preticked(const QList<Offer> &offers, const QSet<WizardCategory> &categories);
// The offered plans whose title is chosen, in offered order.
QList<CleanupPlan> chosenPlans(const QList<Offer> &offers, const QSet<QString> &chosen);

// "3 of 5 ticked, about 2 MB": all chosen titles against the shown plans, with the ticked ones' size.
QString summary(const QList<Offer> &shownOffers, const QSet<QString> &chosen);

} // namespace WizardPlans
