/*
 * Gives the audit error its translated text for the user, and a hash by its code so it can key Qt
 * hash containers.
 */
#include "audit/AuditError.h"

#include <QCoreApplication>
#include <QHashFunctions>

QString AuditError::description() const
{
    return QCoreApplication::translate("Vellumark", "The audit script, mac-cairn-watch.sh, is missing from the app.");
}

size_t qHash(const AuditError &error, size_t seed) noexcept
{
    return qHash(static_cast<int>(error.code), seed);
}
