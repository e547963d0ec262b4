#pragma once

#include <QString>

// What a check found for one hand-over step; `unknown` carries no text.
struct HandOverStatus
{
    enum class Kind { done, toDo, note, unknown };

    Kind kind = Kind::unknown;
    QString text;

    friend bool operator==(const HandOverStatus &, const HandOverStatus &) = default;
};
