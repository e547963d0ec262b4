#pragma once

#include "cleanup/CleanupStep.h"
#include "cleanup/QuitRequirement.h"

#include <QList>
#include <QUrl>
#include <QString>

#include <optional>
#include <variant>

// One clean-up the user can tick; its title is its identity.
struct CleanupPlan
{
    QString title{};
    QString detail{};
    QList<CleanupStep> steps{};
    QList<QuitRequirement> quit{};
    std::optional<qint64> bytes{};  // bytes it frees; absent when zero or not measured
    std::optional<int> rows{};      // entries it removes; absent when it counts nothing
    bool isPermanent = false;

    const QString &id() const { return title; }
};

// Instructions the user follows by hand; its title is its identity.
struct CleanupGuide
{
    QString title{};
    QString steps{};
    std::optional<QUrl> open{};  // an app, a folder, or a System Settings link
    QString openLabel{};

    const QString &id() const { return title; }
};

// What one report finding offers.
using CleanupOption = std::variant<CleanupPlan, CleanupGuide>;
