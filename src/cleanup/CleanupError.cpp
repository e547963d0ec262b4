#include "CleanupError.h"

#include "CleanupText.h"

QString CleanupError::description() const
{
    return text.isEmpty() ? CleanupText::text("The change couldn't be made.") : text;
}
