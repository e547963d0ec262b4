#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

// An app that must not run while a plan runs. An empty identifier list never blocks.
struct QuitRequirement
{
    QString name{};
    QStringList bundleIDs{};

    friend bool operator==(const QuitRequirement &, const QuitRequirement &) = default;
};

inline size_t qHash(const QuitRequirement &requirement, size_t seed = 0)
{
    return qHashMulti(seed, requirement.name, requirement.bundleIDs);
}
