#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/EditorTraces.h"
#include "report/Report.h"
#include "platform/Text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <variant>

// The rows of the clean-up catalogue: for each report section, the tests a finding is tried
// against in order, and what the first that holds offers.
namespace Catalogue {

// What the rows see of one finding.
struct Input
{
    const Finding &finding;
    const ReportSection &section;
    QString home;
    QString label;                  // the finding's label, composed, for the label tests
    std::optional<QString> file;    // the finding's path when it is absolute
    std::optional<QString> browser; // the Chrome-family browser the label names
    const EditorTraces::Workspaces &workspaces; // the report's reading of the editors' workspaces
};

enum class Match { any, equals, startsWith, endsWith };

struct LabelTest
{
    Match match = Match::any;
    const char *text = nullptr;
};

bool holds(const LabelTest &test, const QString &label);
// Equal as text, canonically equivalent forms included.
bool sameText(const QString &a, const QString &b);

// The row offers nothing, and no later row is tried.
struct Nothing
{
};

// What a detail text gets in place of its "%@".
enum class Insert { none, browser, fileName };

// A plan that moves the finding's file to the Trash. A row inserting the browser also asks for
// that browser to be quit.
struct TrashFile
{
    const char *title = nullptr; // nullptr: the finding's label
    const char *detail = nullptr;
    const char *app = nullptr;   // the app to quit
    Insert insert = Insert::none;
};

// A fixed guide. `open` is a System Settings link, a folder under home when it starts with "~/",
// or else an app or folder outside home.
struct Guide
{
    const char *title = nullptr;
    const char *text = nullptr;
    const char *open = nullptr;
    const char *button = nullptr;
};

// A row whose answer needs more than a table entry.
using Build = std::optional<CleanupOption> (*)(const Input &);

using Action = std::variant<Nothing, TrashFile, Guide, Build>;

struct Row
{
    LabelTest label{};
    bool needsFile = false;
    bool (*when)(const Input &) = nullptr; // a further condition
    Action action{};
};

// The answer of the first row that holds; nothing when none does.
std::optional<CleanupOption> answer(std::span<const Row> rows, const Input &input);

// Pieces the rows build with.
QString text(const char *english, const QList<Text::Arg> &values = {});
QuitRequirement requirement(const QString &app);
CleanupPlan plan(const QString &title, const QString &detail, const QList<CleanupStep> &steps,
                 const QStringList &apps = {});
CleanupOption guide(const Guide &row, const QString &home);
QList<CleanupStep> trashing(const QStringList &paths);
// The finding's items that carry an absolute path, in report order.
QStringList itemPaths(const Finding &finding);
QString fileName(const QString &path);

// The section whose findings the editor traces answer.
inline constexpr char codeEditorsSection[] = "Code editors and IDEs";

// The user's downloads folder: its name is also the title of the guide about it.
inline constexpr char downloadsFolder[] = "Downloads";

// The sections' rows, in the order they are tried.
namespace Rows {
std::span<const Row> downloadHistory();
std::span<const Row> safari();
std::span<const Row> chromeFamily();
std::span<const Row> firefox();
std::span<const Row> torBrowser();
std::span<const Row> firefoxKin();
std::span<const Row> safariPreview();
std::span<const Row> orion();
std::span<const Row> duckDuckGo();
std::span<const Row> browserExtensions();
std::span<const Row> cookies();

std::span<const Row> recentItems();
std::span<const Row> codeEditors();
std::span<const Row> mediaPlayers();
std::span<const Row> photosAndMessaging();
std::span<const Row> locationInPhotos();
std::span<const Row> mailAndDocuments();
std::span<const Row> meetingApps();
std::span<const Row> shellAndPrinting();
std::span<const Row> keyboard();

std::span<const Row> thumbnails();
std::span<const Row> startupItems();
std::span<const Row> deviceBackups();
std::span<const Row> wifiNetworks();
std::span<const Row> copiesElsewhere();
std::span<const Row> trashAndDownloads();
std::span<const Row> notifications();
std::span<const Row> activity();
} // namespace Rows

} // namespace Catalogue
