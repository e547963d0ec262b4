#pragma once

#include <QString>

// One change since the last audit, with its sentence in the interface language.
struct AuditChange
{
    enum class Kind { appeared, gone, more, fewer, grew, shrank };

    QString section;
    QString label;
    Kind kind = Kind::appeared;
    QString text;

    QString id() const { return section + label; }

    friend bool operator==(const AuditChange &, const AuditChange &) = default;
};
