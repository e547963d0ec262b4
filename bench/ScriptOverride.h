#pragma once

#include "audit/AuditRunner.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Makes `body` the audit script for the runs that follow, written into `work`; false when it
// cannot be written. The caller puts the real script back with AuditRunner::setScriptOverride({}).
inline bool overrideScript(const QTemporaryDir &work, const QString &body)
{
    const QString path = work.filePath(QStringLiteral("mac-cairn-watch.sh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body.toUtf8()) < 0)
        return false;
    file.close();
    AuditRunner::setScriptOverride(path);
    return true;
}
