#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/CleanupReview.h"

#include <QString>

// The texts of the confirmation sheet that are made from a review's values.
namespace ReviewText {

// A path under `home` from "~"; any other path in full.
QString shortPath(const QString &path, const QString &home);
// One engine action in a line; commands stay in English.
QString describe(const CleanupStep &step, const QString &home);
QString withAdministrator(const QString &command);
// "1 entry, 2.3 MB": the measured entries and bytes; empty when neither is known.
QString amount(const CleanupPlan &plan);
// The bytes the review frees: the sum of the known sizes.
qint64 freed(const CleanupReview &review);

} // namespace ReviewText
