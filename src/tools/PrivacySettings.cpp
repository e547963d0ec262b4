/*
 * Builds the privacy rows from a source that supplies the home folder, preference reads, the
 * FileVault state and file contents, so every reading goes through the source; `live` wires it to
 * defaults, fdesetup and guarded file reads. `read` always returns the windows, Dock and FileVault
 * rows, then Safari and Firefox only when their data folders exist, then analytics, Siri and
 * Screen Time. Each row offers either a preference write or a link to open, and `row` drops the
 * offer when the state is good. `apply` performs only writes and reports success by reading the
 * preference back.
 */
#include "tools/PrivacySettings.h"

#include "platform/GuardedFile.h"
#include "platform/ProcessRunner.h"
#include "platform/PropertyList.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;
using State = PrivacySetting::State;
using Kind = PrivacySetting::State::Kind;

// The Privacy & Security pane, shared by the FileVault and analytics rows.
const QString kPrivacyPane = u"com.apple.settings.PrivacySecurity.extension"_s;
// In days: the Safari history limit assumed when its preference has no numeric value, which lands
// in the year case.
constexpr qint64 kYear = 365;

// Output and error text come back as one stream; used for fdesetup and for the writes and the Dock
// restart, whose output `apply` does not read.
ProcessResult runMerged(Tool tool, ToolUse use, const QStringList &arguments)
{
    return ProcessRunner::run(ToolPaths::path(tool), arguments,
                              {.channels = ProcessRunner::Channels::Merged, .input = std::nullopt, .discardErr = false, .limit = use});
}

QString domainName(const std::optional<QString> &domain)
{
    // An absent domain is passed to defaults by this name.
    return domain.value_or(u"NSGlobalDomain"_s);
}

// A Boolean, or a number that is exactly 0 or 1.
std::optional<bool> asBool(const std::optional<QVariant> &value)
{
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Bool:
        return value->toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // Zero and one of any numeric type read as false and true; 0.5 or 2 give nothing, so the
    // caller's unknown or default case applies.
    case QMetaType::Double: {
        const double number = value->toDouble();
        if (number == 0 || number == 1)
            return number == 1;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Any number is cut toward zero, so 7.9 days reads as 7; a Boolean reads as 0 or 1; strings and
// other types give nothing.
std::optional<qint64> asNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return static_cast<qint64>(value.toDouble());
    default:
        return std::nullopt;
    }
}

std::optional<QVariantMap> dictionary(const std::optional<QByteArray> &data)
{
    if (!data)
        return std::nullopt;
    const std::optional<QVariant> root = PropertyList::parse(*data);
    // Only a property list whose root is a dictionary counts; unreadable data, a parse failure or
    // another root type gives nothing.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

PrivacySetting::Fix openFix(const QUrl &url, const QString &label)
{
    return PrivacySetting::Open{url, label};
}

PrivacySetting row(const QString &id, const QString &title, const QString &why, const State &state,
                   const std::optional<PrivacySetting::Fix> &fix)
{
    // A good state never offers a change.
    return {id, title, why, state, state.kind == Kind::good ? std::nullopt : fix};
}

PrivacySetting windows(const PrivacySettingsSource &source)
{
    // Read from the global domain; an absent or non-Boolean value leaves the state unknown, and
    // the unknown state still offers the write.
    const std::optional<bool> keeps = asBool(source.preference(std::nullopt, u"NSQuitAlwaysKeepsWindows"_s));
    const State state = !keeps ? State{Kind::unknown, Text::tr("Not set, so each app decides")}
                        : *keeps ? State{Kind::attention, Text::tr("On: windows are saved when apps quit")}
                                 : State{Kind::good, Text::tr("Off: windows close when apps quit")};
    return row(u"windows"_s, Text::tr("Apps reopen their last windows"),
               Text::tr("To reopen them, macOS saves each app's windows when it quits, and for browsers that "
                        "includes the titles of the pages that were open."),
               state,
               PrivacySetting::Write{std::nullopt, u"NSQuitAlwaysKeepsWindows"_s, false,
                                     Text::tr("Turn Off", "A button that turns a setting off"), false});
}

PrivacySetting dock(const PrivacySettingsSource &source)
{
    // An absent or non-Boolean value counts as on, so the row asks for attention and offers to
    // turn it off.
    const bool on = asBool(source.preference(u"com.apple.dock"_s, u"show-recents"_s)).value_or(true);
    const State state = on ? State{Kind::attention, Text::tr("On", "A setting's state")}
                           : State{Kind::good, Text::tr("Off", "A setting's state")};
    // The only row whose write restarts the Dock after setting its key to false.
    return row(u"dock"_s, Text::tr("Recent apps in the Dock"),
               Text::tr("The Dock keeps the apps you used lately in view, for anyone looking at your screen."), state,
               PrivacySetting::Write{u"com.apple.dock"_s, u"show-recents"_s, false,
                                     Text::tr("Turn Off", "A button that turns a setting off"), true});
}

PrivacySetting fileVault(const PrivacySettingsSource &source)
{
    // An unknown FileVault state is shown as unreadable but keeps the pane link.
    const std::optional<bool> on = source.fileVaultOn();
    const State state = !on ? State{Kind::unknown, Text::tr("Couldn't be read")}
                        : *on ? State{Kind::good, Text::tr("On", "A setting's state")}
                              : State{Kind::attention, Text::tr("Off", "A setting's state")};
    return row(u"filevault"_s, u"FileVault"_s,
               Text::tr("With FileVault on, files deleted from your Mac can't be recovered from its disk, and nothing "
                        "on it can be read without your password."),
               state, openFix(PrivacySettings::settingsURL(kPrivacyPane), Text::tr("Open Privacy & Security")));
}

State safariState(const std::optional<QVariantMap> &preferences)
{
    if (!preferences)
        return {Kind::unknown, Text::tr("Needs Full Disk Access to read")};
    // An absent or non-numeric limit counts as 365 and reads as a year; 1 gives a day, other
    // values below 8 a week, 14 two weeks, others up to 31 a month, up to 366 a year, and anything
    // larger as kept until deleted.
    const qint64 limit = asNumber(preferences->value(u"HistoryAgeInDaysLimit"_s)).value_or(kYear);
    if (limit == 1)
        return {Kind::good, Text::tr("Safari removes history after a day")};
    if (limit < 8)
        return {Kind::good, Text::tr("Safari removes history after a week")};
    if (limit == 14)
        return {Kind::attention, Text::tr("Safari keeps history for two weeks")};
    if (limit <= 31)
        return {Kind::attention, Text::tr("Safari keeps history for a month")};
    if (limit <= 366)
        return {Kind::attention, Text::tr("Safari keeps history for a year")};
    return {Kind::attention, Text::tr("Safari keeps history until you delete it")};
}

std::optional<PrivacySetting> safari(const PrivacySettingsSource &source, const QDir &library)
{
    const QFileInfo folder(library.filePath(u"Safari"_s));
    // No Safari folder in the Library means no Safari row; a symbolic link there counts as present
    // even when it points nowhere.
    if (!folder.exists() && !folder.isSymLink())
        return std::nullopt;
    // The preferences are read from Safari's container; when the file can't be read or isn't a
    // dictionary, the state asks for Full Disk Access.
    const std::optional<QVariantMap> preferences = dictionary(source.fileData(
        library.filePath(u"Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari.plist"_s)));
    return row(u"safari"_s, Text::tr("Safari history"),
               Text::tr("Safari keeps every page you visit until the time set here. Choose Safari > Settings > "
                        "General > Remove history items, and pick After one day or After one week."),
               safariState(preferences),
               openFix(QUrl::fromLocalFile(u"/Applications/Safari.app"_s), Text::tr("Open Safari")));
}

std::optional<PrivacySetting> firefox(const PrivacySettingsSource &source, const QDir &library)
{
    const QDir profiles(library.filePath(u"Application Support/Firefox/Profiles"_s));
    // Every entry in Profiles counts, files included; with none the row is left out.
    const QStringList entries =
        profiles.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return std::nullopt;
    // Matched as exact text, spacing included, against each profile's prefs.js.
    const QString clears = u"user_pref(\"privacy.sanitize.sanitizeOnShutdown\", true);"_s;
    // One profile that clears on shutdown is enough for the good state; a profile without a
    // readable prefs.js counts as not cleared.
    const bool cleared = std::any_of(entries.begin(), entries.end(), [&](const QString &entry) {
        const std::optional<QByteArray> prefs = source.fileData(QDir(profiles.filePath(entry)).filePath(u"prefs.js"_s));
        return prefs && QString::fromUtf8(*prefs).contains(clears);
    });
    const State state = cleared ? State{Kind::good, Text::tr("Cleared when Firefox closes")}
                                : State{Kind::attention, Text::tr("Kept until you delete it")};
    return row(u"firefox"_s, Text::tr("Firefox history"),
               Text::tr("Firefox keeps your history until you delete it, unless it clears it on closing. In Firefox, "
                        "open Settings > Privacy & Security, choose to use custom settings for history, and turn on "
                        "Clear history when Firefox closes."),
               state, openFix(QUrl::fromLocalFile(u"/Applications/Firefox.app"_s), Text::tr("Open Firefox")));
}

PrivacySetting analytics(const PrivacySettingsSource &source)
{
    const std::optional<QVariantMap> history = dictionary(source.fileData(
        SystemPaths::path(u"/Library/Application Support/CrashReporter/DiagnosticMessagesHistory.plist"_s)));
    // macOS records the choice to share Mac Analytics as this Boolean.
    const std::optional<bool> sent = history && history->contains(u"AutoSubmit"_s)
                                         ? asBool(history->value(u"AutoSubmit"_s))
                                         : std::nullopt;
    // A missing file, a missing key, or a value other than a Boolean or 0 or 1 leaves the state
    // unknown.
    const State state = !sent ? State{Kind::unknown, Text::tr("Couldn't be read")}
                        : *sent ? State{Kind::attention, Text::tr("On", "A setting's state")}
                                : State{Kind::good, Text::tr("Off", "A setting's state")};
    return row(u"analytics"_s, Text::tr("Sharing Mac Analytics with Apple"),
               Text::tr("With it on, your Mac sends Apple daily diagnostics and usage data, including which apps you "
                        "use."),
               state, openFix(PrivacySettings::settingsURL(kPrivacyPane), Text::tr("Open Privacy & Security")));
}

} // namespace

PrivacySettingsSource PrivacySettingsSource::live()
{
    return {
        QDir::homePath(),
        &PrivacySettings::preference,
        []() -> std::optional<bool> {
            // fdesetup status runs each time the FileVault state is asked for, not once when the
            // source is made.
            const ProcessResult status = runMerged(Tool::Fdesetup, ToolUse::Fdesetup, {u"status"_s});
            // Part of an answer is none.
            return status.ran() ? PrivacySettings::fileVaultState(status.out) : std::nullopt;
        },
        [](const QString &path) { return GuardedFile::read(path); },
    };
}

namespace PrivacySettings {

QList<PrivacySetting> read(const PrivacySettingsSource &source)
{
    const QDir library(QDir(source.home).filePath(u"Library"_s));
    // These three rows come first, in this order, on every read.
    QList<PrivacySetting> rows{windows(source), dock(source), fileVault(source)};
    // The browser rows are added only where `safari` or `firefox` returned one.
    if (std::optional<PrivacySetting> safariRow = safari(source, library))
        rows.append(*safariRow);
    if (std::optional<PrivacySetting> firefoxRow = firefox(source, library))
        rows.append(*firefoxRow);
    rows.append(analytics(source));
    // Siri and Screen Time are never read from this Mac: their state is always unknown, so their
    // links always stay.
    rows.append(row(u"siri"_s, Text::tr("Siri and dictation history"),
                    Text::tr("Requests to Siri and dictation can be kept by Apple for up to six months. Siri settings "
                             "has a button to delete them."),
                    {Kind::unknown, Text::tr("Kept by Apple, not on this Mac")},
                    openFix(settingsURL(u"com.apple.Siri-Settings.extension"_s), Text::tr("Open Siri Settings"))));
    rows.append(row(u"screentime"_s, Text::tr("Screen Time across devices"),
                    Text::tr("With Share across devices on, your app and website use from this Mac is also kept on "
                             "your other Apple devices."),
                    {Kind::unknown, Text::tr("Check in Screen Time settings")},
                    openFix(settingsURL(u"com.apple.Screen-Time-Settings.extension"_s),
                            Text::tr("Open Screen Time Settings"))));
    return rows;
}

bool apply(const PrivacySetting::Fix &fix)
{
    const auto *write = std::get_if<PrivacySetting::Write>(&fix);
    // An Open returns false without running anything.
    if (!write)
        return false;
    // The write's own result is not looked at; success is judged only by the read-back below.
    runMerged(Tool::Defaults, ToolUse::DefaultsWrite, {u"write"_s, domainName(write->domain), write->key, u"-bool"_s,
                               write->value ? u"true"_s : u"false"_s});
    // The Dock restarts whether or not the write took.
    if (write->restartDock)
        runMerged(Tool::Killall, ToolUse::Killall, {u"Dock"_s});
    // Reads the preference again through defaults export: true only when it now holds exactly the
    // Boolean asked for, false when it is missing or not a Boolean.
    return asBool(preference(write->domain, write->key)) == write->value;
}

QUrl settingsURL(const QString &pane)
{
    // For "com.apple.Siri-Settings.extension" this gives
    // "x-apple.systempreferences:com.apple.Siri-Settings.extension".
    return QUrl(u"x-apple.systempreferences:"_s + pane);
}

std::optional<QVariant> preference(const std::optional<QString> &domain, const QString &key)
{
    // The export keeps each value's type, which the plain read loses.
    const ProcessResult result =
        ProcessRunner::run(ToolPaths::path(Tool::Defaults), {u"export"_s, domainName(domain), u"-"_s},
                           ToolUse::DefaultsRead);
    // A tool that didn't start or a domain that can't be exported gives nothing rather than an
    // empty value.
    if (!result.started || result.status != 0)
        return std::nullopt;
    const std::optional<QVariant> root = PropertyList::parse(result.out.toUtf8());
    // A key absent from the domain gives nothing, which the rows read as unset.
    if (!root || root->typeId() != QMetaType::QVariantMap || !root->toMap().contains(key))
        return std::nullopt;
    return root->toMap().value(key);
}

std::optional<bool> fileVaultState(const QString &output)
{
    // A plain text search of the tool's output; "On" is looked for first, and output with neither
    // phrase gives nothing.
    if (output.contains(u"FileVault is On"))
        return true;
    if (output.contains(u"FileVault is Off"))
        return false;
    return std::nullopt;
}

} // namespace PrivacySettings
