#pragma once

#include "audit/AuditRunner.h"
#include "report/Report.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>

// One run of the audit script in the model (an audit or a word search): the task handle the
// views cancel, the fold of its records and the script's stream. A child of the model, deleted
// once the run has ended.
class ScriptRun : public QObject
{
public:
    using QObject::QObject;

    // Starts the task and calls `onCancel` on this object's thread when a view cancels it.
    template <typename OnCancel>
    QFuture<void> begin(OnCancel onCancel)
    {
        promise.start();
        const QFuture<void> task = promise.future();
        connect(&cancelWatch, &QFutureWatcherBase::canceled, this, std::move(onCancel));
        cancelWatch.setFuture(task);
        return task;
    }

    QPromise<void> promise;
    QFutureWatcher<void> cancelWatch;
    ReportBuilder builder;
    std::unique_ptr<AuditStream> stream;
    bool ending = false;
};
