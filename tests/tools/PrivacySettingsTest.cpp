/*
 * Tests PrivacySettings: read turns a PrivacySettingsSource (a home path, a preference lookup, a
 * FileVault answer and a file reader) into an ordered list of rows; apply carries out a row's fix
 * through FakeTools; fileVaultState parses tool output. FakeMac holds a Mac as plain values and
 * hands read lambdas that capture this, so a FakeMac must outlive every source built from it.
 * Folders are made on disk under its temporary home, while file contents live only in its map.
 * Each test builds fresh fakes, so no preference, file or tool call carries over between cases.
 */
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"
#include "tools/PrivacySettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Kind = PrivacySetting::State::Kind;

// A Mac made of plain values: preferences by "domain/key" ("/key" for the global domain), the
// FileVault answer and files by path.
struct FakeMac
{
    // The source reports this folder as the home. Safari and Firefox count as present from folders
    // made under it, even when no file content is given for them.
    QTemporaryDir home;
    QVariantMap preferences;
    std::optional<bool> fileVault;
    QMap<QString, QByteArray> files;

    PrivacySettingsSource source() const
    {
        return {
            home.path(),
            [this](const std::optional<QString> &domain, const QString &key) -> std::optional<QVariant> {
                // A missing domain gives "/key", so global preferences are stored with a leading
                // slash; domain "com.apple.dock" and key "show-recents" give
                // "com.apple.dock/show-recents". An absent name gives nullopt, which differs from
                // a stored value.
                const QString name = domain.value_or(QString()) + u'/' + key;
                if (!preferences.contains(name))
                    return std::nullopt;
                return preferences.value(name);
            },
            [this] { return fileVault; },
            [this](const QString &path) -> std::optional<QByteArray> {
                // A path not in the map reads as nullopt, the same answer an unreadable file
                // gives.
                if (!files.contains(path))
                    return std::nullopt;
                return files.value(path);
            },
        };
    }
    QString library(const QString &relative) const { return home.filePath(u"Library/"_s + relative); }
    // The Safari folder is made every time, so the row appears even when the container's
    // preferences file is left out.
    void safari(std::optional<QByteArray> preferencesFile)
    {
        QDir().mkpath(library(u"Safari"_s));
        if (preferencesFile)
            files[library(u"Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari.plist"_s)] =
                *preferencesFile;
    }
    // Each profile gets its own folder, with prefs.js mapped only when content is given, so a
    // profile can exist without readable preferences.
    void firefoxProfile(const QString &name, std::optional<QByteArray> prefs)
    {
        const QString folder = library(u"Application Support/Firefox/Profiles/"_s + name);
        QDir().mkpath(folder);
        if (prefs)
            files[folder + u"/prefs.js"_s] = *prefs;
    }

    // Reads every row again from a new source on each call and picks the one with the id. A
    // missing row is a non-fatal failure that returns a default row, so the rest of the case still
    // runs.
    PrivacySetting row(const QString &id) const
    {
        for (const PrivacySetting &setting : PrivacySettings::read(source())) {
            if (setting.id == id)
                return setting;
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
};

// Wraps the body in a one-dict XML property list; plist({}) gives a list with an empty dict.
QByteArray plist(const QString &body)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"_s + body
            + u"</dict></plist>\n"_s)
        .toUtf8();
}

QStringList ids(const QList<PrivacySetting> &rows)
{
    QStringList result;
    for (const PrivacySetting &row : rows)
        result.append(row.id);
    return result;
}

// Gives the label of whichever of the two fix kinds the row offers, or nullopt when it offers
// none, so cases can compare fixes as plain strings.
std::optional<QString> fixLabel(const PrivacySetting &row)
{
    if (!row.fix)
        return std::nullopt;
    if (const auto *write = std::get_if<PrivacySetting::Write>(&*row.fix))
        return write->label;
    return std::get<PrivacySetting::Open>(*row.fix).label;
}

} // namespace

// Without Safari or Firefox folders the list has six rows. Once both exist, they slot in after
// filevault, with no files given for either.
TEST(PrivacySettings, TheRowsStayInOrderAndSafariAndFirefoxOnlyWhereTheyAre)
{
    FakeMac mac;
    EXPECT_EQ(ids(PrivacySettings::read(mac.source())),
              (QStringList{u"windows"_s, u"dock"_s, u"filevault"_s, u"analytics"_s, u"siri"_s, u"screentime"_s}));
    mac.safari(std::nullopt);
    mac.firefoxProfile(u"abc.default"_s, std::nullopt);
    const QList<PrivacySetting> rows = PrivacySettings::read(mac.source());
    EXPECT_EQ(ids(rows), (QStringList{u"windows"_s, u"dock"_s, u"filevault"_s, u"safari"_s, u"firefox"_s,
                                      u"analytics"_s, u"siri"_s, u"screentime"_s}));
    // A good state never offers a fix; every other state offers one.
    for (const PrivacySetting &row : rows)
        EXPECT_EQ(row.fix.has_value(), row.state.kind != Kind::good) << row.id.toStdString();
}

// Pins each value's reading. For windows, integer 0 counts as off, but 2 counts as unset. For
// dock, an unset value is On and the string "no" is not taken as false. Analytics is only good on
// a boolean false under AutoSubmit; a string, a missing key or a missing file all read as unknown.
TEST(PrivacySettings, PreferencesFileVaultAndAnalyticsStates)
{
    // An absolute system path, not under the fake home; the file reader gets it unchanged.
    const QString history = u"/Library/Application Support/CrashReporter/DiagnosticMessagesHistory.plist"_s;
    struct Case
    {
        const char *row;
        QVariantMap preferences;
        std::optional<bool> fileVault;
        std::optional<QByteArray> analytics;
        PrivacySetting::State state;
        std::optional<QString> fix;
    };
    const Case cases[] = {
        {"windows", {}, {}, {}, {Kind::unknown, u"Not set, so each app decides"_s}, u"Turn Off"_s},
        {"windows", {{u"/NSQuitAlwaysKeepsWindows"_s, true}}, {}, {},
         {Kind::attention, u"On: windows are saved when apps quit"_s}, u"Turn Off"_s},
        {"windows", {{u"/NSQuitAlwaysKeepsWindows"_s, 0}}, {}, {},
         {Kind::good, u"Off: windows close when apps quit"_s}, {}},
        {"windows", {{u"/NSQuitAlwaysKeepsWindows"_s, 2}}, {}, {},
         {Kind::unknown, u"Not set, so each app decides"_s}, u"Turn Off"_s},
        {"dock", {}, {}, {}, {Kind::attention, u"On"_s}, u"Turn Off"_s},
        {"dock", {{u"com.apple.dock/show-recents"_s, u"no"_s}}, {}, {}, {Kind::attention, u"On"_s}, u"Turn Off"_s},
        {"dock", {{u"com.apple.dock/show-recents"_s, false}}, {}, {}, {Kind::good, u"Off"_s}, {}},
        {"filevault", {}, true, {}, {Kind::good, u"On"_s}, {}},
        {"filevault", {}, false, {}, {Kind::attention, u"Off"_s}, u"Open Privacy & Security"_s},
        {"filevault", {}, {}, {}, {Kind::unknown, u"Couldn't be read"_s}, u"Open Privacy & Security"_s},
        {"analytics", {}, {}, plist(u"<key>AutoSubmit</key><false/>"_s), {Kind::good, u"Off"_s}, {}},
        {"analytics", {}, {}, plist(u"<key>AutoSubmit</key><true/>"_s), {Kind::attention, u"On"_s},
         u"Open Privacy & Security"_s},
        {"analytics", {}, {}, plist(u"<key>AutoSubmit</key><string>yes</string>"_s),
         {Kind::unknown, u"Couldn't be read"_s}, u"Open Privacy & Security"_s},
        {"analytics", {}, {}, plist({}), {Kind::unknown, u"Couldn't be read"_s}, u"Open Privacy & Security"_s},
        {"analytics", {}, {}, {}, {Kind::unknown, u"Couldn't be read"_s}, u"Open Privacy & Security"_s},
    };
    // A fresh FakeMac per case keeps earlier preferences and files out of later cases.
    for (const Case &c : cases) {
        FakeMac mac;
        mac.preferences = c.preferences;
        mac.fileVault = c.fileVault;
        if (c.analytics)
            mac.files[history] = *c.analytics;
        const PrivacySetting row = mac.row(QString::fromLatin1(c.row));
        // Names the row and the expected text in any failure from this case.
        SCOPED_TRACE(c.row + (u" "_s + c.state.text).toStdString());
        EXPECT_EQ(row.state, c.state);
        EXPECT_EQ(fixLabel(row), c.fix);
    }
}

TEST(PrivacySettings, SafariLimitsAndFirefoxProfiles)
{
    // Only limits of a day or a week are good: 1 gives a day, while both 0 and 7 give a week. 14
    // gives two weeks, 8 and a real 31 give a month, 366 gives a year and 367 gives until you
    // delete it. A plist without the key reads as a year. An unparsable or missing file asks for
    // Full Disk Access.
    const std::pair<std::optional<QByteArray>, PrivacySetting::State> safari[] = {
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>1</integer>"_s),
         {Kind::good, u"Safari removes history after a day"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>0</integer>"_s),
         {Kind::good, u"Safari removes history after a week"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>7</integer>"_s),
         {Kind::good, u"Safari removes history after a week"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>14</integer>"_s),
         {Kind::attention, u"Safari keeps history for two weeks"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>8</integer>"_s),
         {Kind::attention, u"Safari keeps history for a month"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><real>31</real>"_s),
         {Kind::attention, u"Safari keeps history for a month"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>366</integer>"_s),
         {Kind::attention, u"Safari keeps history for a year"_s}},
        {plist(u"<key>HistoryAgeInDaysLimit</key><integer>367</integer>"_s),
         {Kind::attention, u"Safari keeps history until you delete it"_s}},
        {plist(u"<key>Other</key><true/>"_s), {Kind::attention, u"Safari keeps history for a year"_s}},
        {QByteArray("not a property list"), {Kind::unknown, u"Needs Full Disk Access to read"_s}},
        {std::nullopt, {Kind::unknown, u"Needs Full Disk Access to read"_s}},
    };
    for (const auto &[file, state] : safari) {
        FakeMac mac;
        mac.safari(file);
        const PrivacySetting row = mac.row(u"safari"_s);
        EXPECT_EQ(row.state, state) << state.text.toStdString();
        // Every state but good offers to open Safari.
        EXPECT_EQ(fixLabel(row), state.kind == Kind::good ? std::nullopt : std::optional(u"Open Safari"_s));
    }

    // The exact text that counts, including the space after the comma; the third case below shows
    // that the same line without it is not matched.
    const QByteArray clears = "user_pref(\"privacy.sanitize.sanitizeOnShutdown\", true);\n";
    struct Profiles
    {
        QList<std::pair<QString, std::optional<QByteArray>>> profiles;
        Kind kind;
    };
    // One profile that clears on shutdown is enough for good, even beside a profile with no
    // prefs.js. A missing file, the unspaced line or a false value each leave attention.
    const Profiles firefox[] = {
        {{{u"a.default"_s, std::nullopt}, {u"b.work"_s, "user_pref(\"x\", 1);\n" + clears}}, Kind::good},
        {{{u"a.default"_s, std::nullopt}}, Kind::attention},
        {{{u"a.default"_s, "user_pref(\"privacy.sanitize.sanitizeOnShutdown\",true);"}}, Kind::attention},
        {{{u"a.default"_s, "user_pref(\"privacy.sanitize.sanitizeOnShutdown\", false);"}}, Kind::attention},
    };
    for (const Profiles &c : firefox) {
        FakeMac mac;
        for (const auto &[name, prefs] : c.profiles)
            mac.firefoxProfile(name, prefs);
        EXPECT_EQ(mac.row(u"firefox"_s).state.kind, c.kind);
    }
}

TEST(PrivacySettings, AFixWritesOnePreferenceReadsItBackAndRestartsTheDock)
{
    struct Case
    {
        bool takes;
        bool applied;
    };
    // The first case lets the write take and expects success; the second refuses it and expects
    // apply to report failure.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        FakeTools tools;
        // The Dock's preferences as the defaults tool keeps them; a refused write leaves them.
        tools.fakeScript(Tool::Defaults, uR"sh(state="$(dirname "$LOG")/show-recents"
case "$1" in
  write) [ %1 = 1 ] && echo "$5" > "$state" ;;
  export) printf '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>show-recents</key><%s/></dict></plist>' "$(cat "$state" 2>/dev/null || echo true)" ;;
esac)sh"_s.arg(c.takes ? 1 : 0));
        tools.fake(Tool::Killall);
        // The last field is true here and false in the windows fix below, and only this fix leads
        // to a Killall of Dock.
        const PrivacySetting::Write fix{u"com.apple.dock"_s, u"show-recents"_s, false, u"Turn Off"_s, true};
        EXPECT_EQ(PrivacySettings::apply(fix), c.applied);
        // apply writes with -bool, then exports the domain to "-" to read the value back.
        EXPECT_EQ(tools.calls(Tool::Defaults),
                  (QList<QStringList>{{u"write"_s, u"com.apple.dock"_s, u"show-recents"_s, u"-bool"_s, u"false"_s},
                                      {u"export"_s, u"com.apple.dock"_s, u"-"_s}}));
        // The Dock restart happens in both cases, including when the read-back does not match.
        EXPECT_EQ(tools.calls(Tool::Killall), QList<QStringList>{{u"Dock"_s}});
    }

    FakeTools tools;
    tools.fake(Tool::Defaults);
    // No domain means the global one, which apply writes as NSGlobalDomain.
    const PrivacySetting::Write windows{std::nullopt, u"NSQuitAlwaysKeepsWindows"_s, false, u"Turn Off"_s, false};
    // The plain fake does not read back false, so apply reports failure.
    EXPECT_FALSE(PrivacySettings::apply(windows));
    EXPECT_EQ(tools.calls(Tool::Defaults).first(),
              (QStringList{u"write"_s, u"NSGlobalDomain"_s, u"NSQuitAlwaysKeepsWindows"_s, u"-bool"_s, u"false"_s}));
    EXPECT_TRUE(tools.calls(Tool::Killall).isEmpty());
    // An Open fix returns false and makes no further defaults call, so the count stays at the two
    // calls from the windows fix.
    EXPECT_FALSE(PrivacySettings::apply(PrivacySetting::Open{PrivacySettings::settingsURL(u"x"_s), u"Open"_s}));
    EXPECT_EQ(tools.calls(Tool::Defaults).size(), 2);
}

TEST(PrivacySettings, FileVaultAnswers)
{
    // Any "FileVault is On." line wins, even after an Off line; output with neither line gives
    // nullopt.
    const std::pair<QString, std::optional<bool>> cases[] = {
        {u"FileVault is On.\n"_s, true},
        {u"FileVault is Off.\n"_s, false},
        {u"FileVault is Off.\nFileVault is On.\n"_s, true},
        {u"fdesetup: command not found"_s, std::nullopt},
    };
    for (const auto &[output, answer] : cases)
        EXPECT_EQ(PrivacySettings::fileVaultState(output), answer) << output.toStdString();
}
