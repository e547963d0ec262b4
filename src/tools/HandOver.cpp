/*
 * Describes the steps for handing a Mac to a new owner and checks three of them against the
 * system. steps() is a fixed table holding each step's texts and what its button opens. statuses()
 * runs defaults, system_profiler and tmutil and hands each output to its own parser, keyed by the
 * same step ids. Each parser takes plain text, and an empty HandOverStatus means no answer.
 */
#include "tools/HandOver.h"

#include "platform/ProcessRunner.h"
#include "platform/Text.h"
#include "platform/ToolPaths.h"
#include "tools/PrivacySettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using Kind = HandOverStatus::Kind;

// Both streams as the tool wrote them; nothing when the tool could not be started or was ended
// at its bound.
std::optional<QString> run(Tool tool, ToolUse use, const QStringList &arguments)
{
    // The channels are merged, so error text ends up in the same string the parsers search.
    const ProcessResult result = ProcessRunner::run(
        ToolPaths::path(tool), arguments,
        {.channels = ProcessRunner::Channels::Merged, .input = std::nullopt, .discardErr = false, .limit = use});
    if (!result.ran())
        return std::nullopt;
    return result.out;
}

// A missing key, or a value that isn't an array, counts as zero devices.
qsizetype listSize(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray().size() : 0;
}

} // namespace

namespace HandOver {

const QUrl &eraseAssistant()
{
    static const QUrl url = QUrl::fromLocalFile(u"/System/Library/CoreServices/Erase Assistant.app"_s);
    return url;
}

// This passes the pane to PrivacySettings::settingsURL, so the steps open settings panes the same
// way that code does.
QUrl settings(const QString &pane)
{
    return PrivacySettings::settingsURL(pane);
}

const QList<HandOverStep> &steps()
{
    using Open = HandOverStep::Open;
    // The table is built once, on first use, so its texts are translated at that moment only. The
    // cleanup row opens the wizard instead of a URL and is the only row whose last flag is true.
    static const QList<HandOverStep> table{
        {u"backup"_s, Text::tr("Back up what you want to keep"), u"externaldrive.badge.timemachine"_s,
         Text::tr("Erasing removes everything on this Mac. A backup lets you move your files to your next Mac "
                  "with Migration Assistant."),
         Text::tr("Connect a backup disk and choose it in Time Machine settings, then let a backup finish. Or "
                  "copy the files you want to another disk or to iCloud Drive."),
         Text::tr("Open Time Machine Settings"), Open{settings(u"com.apple.Time-Machine-Settings.extension"_s)},
         false},
        {u"music"_s, Text::tr("Deauthorise this Mac for purchases"), u"music.note"_s,
         Text::tr("An Apple Account can authorise five computers to play what it bought from the iTunes Store. "
                  "This frees this Mac's place."),
         Text::tr("In Music, choose Account > Authorisations > Deauthorise This Computer, and enter your Apple "
                  "Account password."),
         Text::tr("Open Music"), Open{QUrl::fromLocalFile(u"/System/Applications/Music.app"_s)}, false},
        {u"messages"_s, Text::tr("Sign out of Messages and FaceTime"), u"message"_s,
         Text::tr("So messages and calls stop arriving on this Mac."),
         Text::tr("In Messages, choose Messages > Settings, click iMessage, then Sign Out. In FaceTime, choose "
                  "FaceTime > Settings and click Sign Out."),
         Text::tr("Open Messages"), Open{QUrl::fromLocalFile(u"/System/Applications/Messages.app"_s)}, false},
        {u"icloud"_s, Text::tr("Sign out of your Apple Account"), u"icloud.slash"_s,
         Text::tr("Signing out turns off Find My and Activation Lock, so the next owner can set the Mac up as "
                  "theirs. Choose to keep a copy of your iCloud data only if you're keeping the Mac."),
         Text::tr("In System Settings, click your name at the top of the sidebar, then Sign Out at the bottom."),
         Text::tr("Open Apple Account Settings"), Open{settings(u"com.apple.systempreferences.AppleIDSettings"_s)},
         false},
        {u"bluetooth"_s, Text::tr("Unpair Bluetooth devices you're keeping"), u"dot.radiowaves.left.and.right"_s,
         Text::tr("A keyboard, mouse or headphones you keep could otherwise connect to the old Mac when they're "
                  "near it. Leave anything that goes with the Mac."),
         Text::tr("In Bluetooth settings, click the info button next to each device you're keeping and choose "
                  "Forget This Device."),
         Text::tr("Open Bluetooth Settings"), Open{settings(u"com.apple.BluetoothSettings"_s)}, false},
        {u"cleanup"_s, Text::tr("Clear your traces"), u"sparkles"_s,
         Text::tr("Only if you're handing the Mac to someone without erasing it, such as within your household. "
                  "Erasing removes these with everything else."),
         Text::tr("Run the Clean Up Wizard, then empty the Trash."), Text::tr("Open the Clean Up Wizard"),
         HandOverStep::Wizard{}, true},
        {u"erase"_s, Text::tr("Erase All Content and Settings"), u"eraser"_s,
         Text::tr("Removes your account, data, Touch ID fingerprints and apps you installed, and signs out of "
                  "everything, leaving macOS ready for the next owner to set up. Afterwards, remove this Mac from "
                  "the devices of your Apple Account at account.apple.com."),
         Text::tr("Erase Assistant asks for an administrator's password and confirms before it erases. Intel Macs "
                  "without Apple's T2 chip don't have it; erase those from macOS Recovery instead."),
         Text::tr("Open Erase Assistant…"), Open{eraseAssistant()}, false},
    };
    return table;
}

QMap<QString, HandOverStatus> statuses()
{
    // A tool that could not be started checked nothing: that is no answer, not a signed-out Mac.
    const std::optional<QString> account = run(Tool::Defaults, ToolUse::DefaultsRead, {u"read"_s, u"MobileMeAccounts"_s, u"Accounts"_s});
    // Unlike the account check, a failed Bluetooth or backup tool becomes an empty string. Both
    // parsers turn an empty string into the empty status.
    const std::optional<QString> devices = run(Tool::SystemProfiler, ToolUse::SystemProfiler, {u"SPBluetoothDataType"_s, u"-json"_s});
    const std::optional<QString> backup = run(Tool::Tmutil, ToolUse::BackupDestinations, {u"destinationinfo"_s});
    return {
        {u"icloud"_s, account ? appleAccount(*account) : HandOverStatus{}},
        {u"bluetooth"_s, bluetooth(devices.value_or(QString()))},
        {u"backup"_s, timeMachine(backup.value_or(QString()))},
    };
}

HandOverStatus appleAccount(const QString &output)
{
    // Any occurrence of "AccountID" means signed in. Any other output, including error text merged
    // from stderr, reads as signed out.
    if (output.contains(u"AccountID"))
        return {Kind::toDo, Text::tr("Signed in", "The Apple Account on this Mac")};
    return {Kind::done, Text::tr("Signed out", "The Apple Account on this Mac")};
}

HandOverStatus bluetooth(const QString &json)
{
    // Empty or invalid JSON, or an empty object, gives the empty status.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject() || document.object().isEmpty())
        return {};
    const QJsonValue data = document.object().value(u"SPBluetoothDataType"_s);
    const QJsonArray entries = data.toArray();
    // Every entry must be an object, although only the first entry is read.
    if (!data.isArray() || entries.isEmpty()
        || !std::all_of(entries.begin(), entries.end(), [](const QJsonValue &entry) { return entry.isObject(); }))
        return {};
    const QJsonObject first = entries.first().toObject();
    // Connected and not-connected devices are added together. For example, one connected and two
    // not connected gives "3 paired".
    const qsizetype paired = listSize(first, u"device_connected"_s) + listSize(first, u"device_not_connected"_s);
    if (paired == 0)
        return {Kind::done, Text::tr("None paired", "Bluetooth devices")};
    return {Kind::toDo, Text::fill(Text::tr("%lld paired", "A number of Bluetooth devices"), {qint64(paired)})};
}

HandOverStatus timeMachine(const QString &output)
{
    // The no-destination message is tested before "Name". Any other output, including empty
    // output, gives no status.
    if (output.contains(u"No destinations configured"))
        return {Kind::toDo, Text::tr("No backup disk set up")};
    if (output.contains(u"Name"))
        return {Kind::note, Text::tr("Backup disk set up; check the last backup finished")};
    return {};
}

} // namespace HandOver
