#pragma once

#include <QString>
#include <QUrl>

#include <variant>

// One step of the hand-over checklist.
struct HandOverStep
{
    // Opens a System Settings pane, an app or an assistant.
    struct Open
    {
        QUrl url;
        friend bool operator==(const Open &, const Open &) = default;
    };
    // Opens the program's own clean-up wizard.
    struct Wizard
    {
        friend bool operator==(const Wizard &, const Wizard &) = default;
    };
    using Action = std::variant<Open, Wizard>;

    QString id;
    QString title;
    QString systemImage;
    QString why;
    QString how;
    QString actionLabel;
    Action action;
    bool optional = false;

    friend bool operator==(const HandOverStep &, const HandOverStep &) = default;
};
