/*
 * Builds the free-space sentence: both figures when free space grew, otherwise only the current
 * one. A sentence about the Trash is appended when anything was moved there.
 */
#include "audit/CleanupSpace.h"

#include "platform/ByteCount.h"
#include "platform/Text.h"

QString CleanupSpace::summary() const
{
    QString text = after > before
        ? Text::fill(Text::tr("Free space went from %@ to %@."), {ByteCount::format(before), ByteCount::format(after)})
        : Text::fill(Text::tr("Free space is %@."), {ByteCount::format(after)});
    if (movedToTrash > 0) {
        text += u' ';
        text += Text::fill(Text::tr("%@ was moved to the Trash, and is freed when the Trash is emptied."),
                           {ByteCount::format(movedToTrash)});
    }
    return text;
}
