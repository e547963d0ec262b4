#pragma once

#include <QString>

#include <cstddef>

// The audit runner's one error: the audit script is not where it should be.
struct AuditError
{
    enum class Code { scriptMissing };
    Code code = Code::scriptMissing;

    // The text shown to the user.
    QString description() const;

    friend bool operator==(const AuditError &, const AuditError &) = default;
};

size_t qHash(const AuditError &error, size_t seed = 0) noexcept;
