#pragma once

#include "cleanup/CleanupPlan.h"

#include <QList>
#include <QUuid>

// A clean-up waiting for the user's confirmation; a fresh id for every review.
struct CleanupReview
{
    QUuid id = QUuid::createUuid();
    QList<CleanupPlan> plans;
    QList<CleanupGuide> guides;
};
