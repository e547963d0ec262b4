#pragma once

#include <QString>

// Free bytes on the home folder's volume around one clean-up, and what went to the Trash (not free
// until the Trash is emptied).
struct CleanupSpace
{
    qint64 before = 0;
    qint64 after = 0;
    qint64 movedToTrash = 0;

    // One or two sentences about the free space, in the interface language.
    QString summary() const;

    friend bool operator==(const CleanupSpace &, const CleanupSpace &) = default;
};
