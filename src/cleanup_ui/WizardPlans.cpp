/*
 * Pure functions that turn the report's plan groups and any found leftovers into category-tagged
 * offers. From those offers they derive what the wizard needs: the offers in ticked categories,
 * one category's plans, their known size, the status and summary texts, the default ticks and the
 * chosen plans. Plans are matched to ticks by title throughout.
 */
#include "cleanup_ui/WizardPlans.h"

#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "tools/LeftoverFinder.h"

using namespace Qt::StringLiterals;

namespace WizardPlans {

QList<Offer> offered(const QList<CleanupOptions::PlanGroup> &groups, const std::optional<QList<Leftover>> &leftovers)
{
    QList<Offer> offers;
    for (const CleanupOptions::PlanGroup &group : groups) {
        const WizardCategory category = WizardCategories::forSection(group.section);
        for (const CleanupPlan &plan : group.plans)
            offers.append({category, plan});
    }
    // An empty optional means leftovers were not looked for, so no leftover offers are added.
    for (const Leftover &leftover : leftovers.value_or(QList<Leftover>()))
        offers.append({WizardCategory::leftovers, LeftoverFinder::plan(leftover)});
    return offers;
}

QList<Offer> shown(const QList<Offer> &offers, const QSet<WizardCategory> &categories)
{
    QList<Offer> result;
    for (const Offer &offer : offers) {
        if (categories.contains(offer.category))
            result.append(offer);
    }
    return result;
}

QList<CleanupPlan> plans(const QList<Offer> &offers, WizardCategory category)
{
    QList<CleanupPlan> result;
    for (const Offer &offer : offers) {
        if (offer.category == category)
            result.append(offer.plan);
    }
    return result;
}

qint64 knownBytes(const QList<CleanupPlan> &plans)
{
    qint64 sum = 0;
    for (const CleanupPlan &plan : plans)
        sum += plan.bytes.value_or(0);
    return sum;
}

QString amount(qint64 count, qint64 bytes)
{
    // amount(3, 0) gives "3 items"; amount(1, b) with b above zero gives "1 item, " followed by b
    // formatted.
    if (bytes > 0) {
        const QString size = ByteCount::format(bytes);
        if (count == 1)
            return Text::fill(Text::tr("1 item, %@"), {size});
        return Text::fill(Text::tr("%lld items, %@"), {count, size});
    }
    if (count == 1)
        return Text::tr("1 item");
    return Text::fill(Text::tr("%lld items"), {count});
}

QSet<QString> preticked(const QList<Offer> &offers, const QSet<WizardCategory> &categories)
{
    QSet<QString> titles;
    for (const Offer &offer : shown(offers, categories)) {
        // Skips plans that can't be undone and titles starting "Backup of ", leaving those for the
        // user to tick.
        if (!offer.plan.isPermanent && !offer.plan.title.startsWith(u"Backup of "_s))
            titles.insert(offer.plan.title);
    }
    return titles;
}

QList<CleanupPlan> chosenPlans(const QList<Offer> &offers, const QSet<QString> &chosen)
{
    QList<CleanupPlan> result;
    for (const Offer &offer : offers) {
        if (chosen.contains(offer.plan.title))
            result.append(offer.plan);
    }
    return result;
}

QString summary(const QList<Offer> &shownOffers, const QSet<QString> &chosen)
{
    // ticked counts every chosen title, shown or not. For example, 2 hidden chosen titles plus 1
    // ticked of 4 shown reads "3 of 4 ticked".
    const qint64 ticked = chosen.size();
    const qint64 total = shownOffers.size();
    QList<CleanupPlan> tickedPlans;
    for (const Offer &offer : shownOffers) {
        if (chosen.contains(offer.plan.title))
            tickedPlans.append(offer.plan);
    }
    // Bytes come only from shown plans that are ticked; with none known, the size part is left
    // out.
    if (const qint64 bytes = knownBytes(tickedPlans); bytes > 0)
        return Text::fill(Text::tr("%lld of %lld ticked, about %@"), {ticked, total, ByteCount::format(bytes)});
    return Text::fill(Text::tr("%lld of %lld ticked"), {ticked, total});
}

} // namespace WizardPlans
