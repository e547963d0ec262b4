/*
 * Gives an error the text shown to the user, falling back to a generic message.
 */
#include "cleanup/CleanupError.h"

#include "platform/Text.h"

QString CleanupError::description() const
{
    return text.isEmpty() ? Text::tr("The change couldn't be made.") : text;
}
