#include "SecureSites.h"

#include "platform/Text.h"

namespace SecureSites {

QString rawValue(Format format)
{
    return format == Format::Chrome ? QStringLiteral("chrome") : QStringLiteral("firefox");
}

// Rewriting the lists arrives with the targeted clean-ups; until then nothing claims success.
std::variant<int, CleanupError> forget(const QStringList &, const QString &, Format, const QStringList &, bool)
{
    return CleanupError::tool({});
}

} // namespace SecureSites
