#pragma once

#include <QSet>

// `set` with `value` in it when ticked, without it otherwise: what a check box of a selection does.
template <typename T>
QSet<T> withTick(QSet<T> set, const T &value, bool ticked)
{
    if (ticked)
        set.insert(value);
    else
        set.remove(value);
    return set;
}
