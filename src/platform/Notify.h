#pragma once

#include <QObject>

// Setters of notifying properties.
namespace Notify {

// Stores `value` in `field` and emits `owner`'s `changed` signal, unless it already held it.
template <typename Owner, typename T>
void assign(Owner *owner, T &field, const T &value, void (Owner::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT (owner->*changed)();
}

} // namespace Notify
