#pragma once

#include <QString>

#include <optional>

// The engine's one error: a message for the user.
struct CleanupError
{
    QString text{};

    static CleanupError tool(const QString &text) { return {text}; }
    // The text, or the generic message when the tool said nothing.
    QString description() const;

    friend bool operator==(const CleanupError &, const CleanupError &) = default;
};

// What a step or a backup gives back: nothing when it was done, else why not.
using CleanupFailure = std::optional<CleanupError>;

// A failure carrying a tool's message, when there is one.
inline CleanupFailure failureOf(const std::optional<QString> &message)
{
    return message ? CleanupFailure(CleanupError::tool(*message)) : std::nullopt;
}
