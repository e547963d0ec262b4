#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// One row of the privacy settings: what was found and the one change offered.
struct PrivacySetting
{
    struct State
    {
        enum class Kind { good, attention, unknown };
        Kind kind = Kind::unknown;
        QString text;  // the short state text shown beside the title

        friend bool operator==(const State &, const State &) = default;
    };

    // Sets a Boolean preference; an absent domain is the global one.
    struct Write
    {
        std::optional<QString> domain;
        QString key;
        bool value = false;
        QString label;
        bool restartDock = false;

        friend bool operator==(const Write &, const Write &) = default;
    };

    // Opens a System Settings pane or an application.
    struct Open
    {
        QUrl url;
        QString label;

        friend bool operator==(const Open &, const Open &) = default;
    };

    using Fix = std::variant<Write, Open>;

    QString id;
    QString title;
    QString why;
    State state;
    std::optional<Fix> fix;  // absent exactly when the state is good

    friend bool operator==(const PrivacySetting &, const PrivacySetting &) = default;
};
