/*
 * Reads the demo-video option from the command line and hands out the view targets the tour aims
 * at. `requestedFile` and the two-argument `isRecording` depend only on their arguments; the
 * parameterless `isRecording` keeps its first answer for the life of the process.
 */
#include "video/DemoVideo.h"

#include "demo/DemoMode.h"
#include "platform/CommandLine.h"
#include "widgets/DemoTarget.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace DemoVideo {

namespace {
constexpr QStringView option = u"--demo-video";
} // namespace

std::optional<QString> requestedFile(const QStringList &arguments)
{
    const std::optional<QString> file = CommandLine::argumentAfter(arguments, option);
    if (!file)
        return std::nullopt;
    // A relative path resolves against the working folder at the time of the call.
    return QFileInfo(*file).absoluteFilePath();
}

bool isRecording(const QStringList &arguments, bool demo)
{
    // Only an argument equal to the option as a whole counts.
    return demo && arguments.contains(option);
}

bool isRecording()
{
    static const bool recording = isRecording(QCoreApplication::arguments(), DemoMode::isActive());
    return recording;
}

const QHash<QString, QRectF> &targets()
{
    return DemoTargets::table();
}

} // namespace DemoVideo
