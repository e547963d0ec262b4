/*
 * Finds the cleanup option for one report finding by looking up its section. `option` rejects
 * findings that were not found, tries the section table in order against the section's title, and
 * builds an Input from the finding, with its label normalised. It then hands the matching
 * section's rows to `answer`. `Cleaner::option` calls it with the cleaner's home folder.
 */
#include "cleanup/Catalogue.h"

#include "cleanup/CatalogueFiles.h"
#include "cleanup/CatalogueRow.h"
#include "cleanup/Cleaner.h"

#include <array>

namespace Catalogue {

namespace {

// A test on the section title and a function that gives that section's rows.
struct Section
{
    Match match;
    const char *title;
    std::span<const Row> (*rows)();
};

// Tried in this order; the first title test that holds picks the rows, and no other section's
// rows are tried after it.
constexpr std::array<Section, 30> sections = {{
    {Match::startsWith, "Download history", Rows::downloadHistory},
    {Match::equals, "Safari", Rows::safari},
    {Match::equals, "Chrome-family browsers", Rows::chromeFamily},
    {Match::equals, "Firefox", Rows::firefox},
    {Match::equals, "Tor Browser", Rows::torBrowser},
    {Match::equals, "Thumbnails and previews", Rows::thumbnails},
    {Match::equals, "Recent items and window state", Rows::recentItems},
    {Match::equals, codeEditorsSection, Rows::codeEditors},
    {Match::equals, "Media players", Rows::mediaPlayers},
    {Match::equals, "Photos and messaging", Rows::photosAndMessaging},
    {Match::equals, "Zen", Rows::firefoxKin},
    {Match::equals, "LibreWolf", Rows::firefoxKin},
    {Match::equals, "Waterfox", Rows::firefoxKin},
    {Match::equals, "Safari Technology Preview", Rows::safariPreview},
    {Match::equals, "Orion", Rows::orion},
    {Match::equals, "DuckDuckGo", Rows::duckDuckGo},
    {Match::equals, "Location in photos", Rows::locationInPhotos},
    {Match::equals, "Mail and documents", Rows::mailAndDocuments},
    {Match::equals, "Meeting and chat apps", Rows::meetingApps},
    {Match::equals, "Shell history, clipboard and printing", Rows::shellAndPrinting},
    {Match::equals, "Browser extensions", Rows::browserExtensions},
    {Match::equals, "Cookies and site data", Rows::cookies},
    {Match::equals, "Keyboard and spelling", Rows::keyboard},
    {Match::equals, "Startup items left by removed apps", Rows::startupItems},
    {Match::equals, "iPhone and iPad backups", Rows::deviceBackups},
    {Match::equals, "Remembered Wi-Fi networks", Rows::wifiNetworks},
    {Match::equals, "Copies elsewhere", Rows::copiesElsewhere},
    {Match::equals, "Trash and Downloads", Rows::trashAndDownloads},
    {Match::equals, "Notification history", Rows::notifications},
    {Match::startsWith, "Activity databases", Rows::activity},
}};

} // namespace

// Works on the section title first and on the finding's label only inside `answer`.
std::optional<CleanupOption> option(const Finding &finding, const ReportSection &section, const QString &home,
                                    const EditorTraces::Workspaces &workspaces)
{
    // Blocked findings, and any other status but found, get nothing before the table is read.
    if (finding.status != FindingStatus::found)
        return std::nullopt;
    for (const Section &candidate : sections) {
        // Zen, LibreWolf and Waterfox are separate entries that share the same rows.
        if (!holds({candidate.match, candidate.title}, section.title))
            continue;
        // The label is put in NFC, so a label whose "é" is stored as "e" plus a combining accent
        // compares equal to the table's composed strings.
        const Input input{
            .finding = finding,
            .section = section,
            .home = home,
            .label = finding.label.normalized(QString::NormalizationForm_C),
            .file = CatalogueFiles::usable(finding.path),
            .browser = Cleaner::chromiumBrowser(finding.label),
            .workspaces = workspaces,
        };
        // Whatever `answer` gives, nothing included, ends the search.
        return answer(candidate.rows(), input);
    }
    // No section title matched.
    return std::nullopt;
}

} // namespace Catalogue

// Adds the cleaner's `home` to the call.
std::optional<CleanupOption> Cleaner::option(const Finding &finding, const ReportSection &section,
                                             const EditorTraces::Workspaces &workspaces) const
{
    return Catalogue::option(finding, section, home, workspaces);
}
