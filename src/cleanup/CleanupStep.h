/*
 * Describes each action the cleanup engine can take as a plain value. `CleanupStep` is the variant
 * over all of them. Each struct defaults its own equality, so two steps compare equal only when
 * they are of the same kind with equal fields. `Cleaner::run` performs a step and
 * `Cleaner::measured` estimates it, both by visiting this variant.
 */
#pragma once

#include "cleanup/SQLChange.h"
#include "cleanup/SecureSites.h"
#include "cleanup/WhereFroms.h"
#include "platform/LaunchItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// The engine's actions. Paths are absolute; steps of different kinds are never equal.
namespace Step {

struct Trash
{
    // `Cleaner::run` refuses a relative path before trashing.
    QString path{};
    friend bool operator==(const Trash &, const Trash &) = default;
};
struct ClearTables
{
    QString database{};
    // When measuring, a name that fails `isTableName` is not queried and makes the count unknown.
    QStringList tables{};
    friend bool operator==(const ClearTables &, const ClearTables &) = default;
};
struct EditDatabase
{
    QString database{};
    // Applied when the step runs; `count` is never run then.
    QList<SQLChange> changes{};
    QList<SQLChange> count{};  // row-count queries, used only when measuring
    friend bool operator==(const EditDatabase &, const EditDatabase &) = default;
};
struct ForgetWiFi
{
    QString interface{};
    // The same name given twice is reported at most once when it survives removal.
    QStringList networks{};
    friend bool operator==(const ForgetWiFi &, const ForgetWiFi &) = default;
};
struct DeleteSetting
{
    QString domain{};
    // Neither value may start with "-"; otherwise the step silently does nothing.
    QString key{};
    friend bool operator==(const DeleteSetting &, const DeleteSetting &) = default;
};
struct RestartProcess
{
    // A name starting with "-" makes the step do nothing.
    QString name{};
    friend bool operator==(const RestartProcess &, const RestartProcess &) = default;
};
struct ClearWhereFroms
{
    WhereFroms::Filter filter{};
    friend bool operator==(const ClearWhereFroms &, const ClearWhereFroms &) = default;
};
struct TrashApp
{
    QString path{};
    friend bool operator==(const TrashApp &, const TrashApp &) = default;
};
struct RemoveLaunchItems
{
    // Each item's scope decides whether it is unloaded, trashed by the user or moved by the
    // administrator script.
    QList<LaunchItem> items{};
    friend bool operator==(const RemoveLaunchItems &, const RemoveLaunchItems &) = default;
};
struct ForgetSecureSites
{
    QString file{};
    // Chrome is the format unless one is set.
    SecureSites::Format format = SecureSites::Format::Chrome;
    QStringList sites{};
    QStringList alsoSeen{};
    friend bool operator==(const ForgetSecureSites &, const ForgetSecureSites &) = default;
};
// This and the three types below it carry no data; their kind alone decides what runs.
struct ResetThumbnails
{
    friend bool operator==(const ResetThumbnails &, const ResetThumbnails &) = default;
};
struct EmptyTrash
{
    friend bool operator==(const EmptyTrash &, const EmptyTrash &) = default;
};
struct DeleteLocalSnapshots
{
    friend bool operator==(const DeleteLocalSnapshots &, const DeleteLocalSnapshots &) = default;
};
struct PurgePrintJobs
{
    friend bool operator==(const PurgePrintJobs &, const PurgePrintJobs &) = default;
};

} // namespace Step

using CleanupStep = std::variant<Step::Trash, Step::ClearTables, Step::EditDatabase, Step::ForgetWiFi,
                                 Step::DeleteSetting, Step::RestartProcess, Step::ClearWhereFroms, Step::TrashApp,
                                 Step::RemoveLaunchItems, Step::ForgetSecureSites, Step::ResetThumbnails,
                                 Step::EmptyTrash, Step::DeleteLocalSnapshots, Step::PurgePrintJobs>;
