/*
 * Turns a review's values into the lines of the confirmation sheet. Each engine step becomes one
 * translated sentence, paths under the home folder are shortened to "~", and a plan's measured
 * entries and bytes become a short list. Translated templates are filled through Text::fill, with
 * commands and paths passed as values so they stay untranslated.
 */
#include "cleanup_ui/ReviewText.h"

#include "platform/ByteCount.h"
#include "platform/Text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ReviewText {

namespace {

QString trashLine(const QString &path, const QString &home)
{
    return Text::fill(Text::tr("Move to Trash: %@", "Followed by a file's path"), {shortPath(path, home)});
}

// Takes the untranslated template so that every database step's text goes to Text::tr with the
// same translator note.
QString databaseLine(const char *text, const QString &database, const QString &home)
{
    return Text::fill(Text::tr(text, "Followed by a database's path"), {shortPath(database, home)});
}

} // namespace

QString shortPath(const QString &path, const QString &home)
{
    // With home "/Users/a", the path "/Users/a/Library/x" becomes "~/Library/x"; an empty home
    // leaves every path in full.
    if (!home.isEmpty() && path.startsWith(home))
        return u"~"_s + path.mid(home.size());
    return path;
}

// Used for a step that runs a single command as an administrator, such as cancelling print jobs.
QString withAdministrator(const QString &command)
{
    return Text::fill(Text::tr("With an administrator: %@", "Followed by a Terminal command, which stays in English"),
                      {command});
}

QString describe(const CleanupStep &step, const QString &home)
{
    // There is one overload for each step kind. std::visit fails to compile if any kind in
    // CleanupStep has no overload, so a new step kind needs its own line here.
    struct Describe
    {
        const QString &home;
        QString operator()(const Step::Trash &s) const { return trashLine(s.path, home); }
        QString operator()(const Step::TrashApp &s) const { return trashLine(s.path, home); }
        QString operator()(const Step::ClearTables &s) const
        {
            return databaseLine("Back up, clear and compact: %@", s.database, home);
        }
        QString operator()(const Step::EditDatabase &s) const
        {
            return databaseLine("Back up, remove the matching entries and compact: %@", s.database, home);
        }
        QString operator()(const Step::ForgetWiFi &s) const
        {
            const QString command = u"networksetup -removepreferredwirelessnetwork "_s + s.interface;
            // Exactly one network takes the singular sentence; any other count, zero included,
            // takes the plural sentence with the count filled in.
            if (s.networks.size() == 1)
                return Text::fill(Text::tr("With an administrator: %@, for 1 network", "The command stays in English"),
                                  {command});
            return Text::fill(Text::tr("With an administrator: %@, for %lld networks", "The command stays in English"),
                              {command, qint64(s.networks.size())});
        }
        QString operator()(const Step::DeleteSetting &s) const
        {
            return Text::fill(Text::tr("Remove setting: %@ %@", "Followed by a preference domain and key"),
                              {s.domain, s.key});
        }
        QString operator()(const Step::RestartProcess &s) const
        {
            return Text::fill(Text::tr("Restart: %@", "Followed by a process name"), {s.name});
        }
        QString operator()(const Step::ClearWhereFroms &) const
        {
            return Text::tr("Remove the Where from address from downloaded files; the files stay");
        }
        QString operator()(const Step::RemoveLaunchItems &s) const
        {
            QStringList labels;
            for (const LaunchItem &item : s.items)
                labels.append(item.label);
            // A single item outside the user scope is enough for the whole step to mention an
            // administrator.
            const bool administrator = std::any_of(s.items.cbegin(), s.items.cend(), [](const LaunchItem &item) {
                return item.scope != LaunchItem::Scope::User;
            });
            const char *text = administrator ? "Stop and move to the Trash: %@, with an administrator"
                                             : "Stop and move to the Trash: %@";
            return Text::fill(Text::tr(text, "Followed by startup items' names"), {labels.join(u", "_s)});
        }
        QString operator()(const Step::ForgetSecureSites &s) const
        {
            return Text::fill(Text::tr("Remove the sites from: %@", "Followed by a file's path"),
                              {shortPath(s.file, home)});
        }
        QString operator()(const Step::ResetThumbnails &) const
        {
            return Text::fill(Text::tr("Run: %@", "Followed by a Terminal command, which stays in English"),
                              {u"qlmanage -r cache"_s});
        }
        QString operator()(const Step::EmptyTrash &) const
        {
            return Text::tr("Finder: Empty Trash", "Finder's Empty Trash command");
        }
        QString operator()(const Step::DeleteLocalSnapshots &) const
        {
            return Text::fill(Text::tr("Run: %@, for each local snapshot", "The command stays in English"),
                              {u"tmutil deletelocalsnapshots"_s});
        }
        QString operator()(const Step::PurgePrintJobs &) const { return withAdministrator(u"cancel -a -x"_s); }
    };
    return std::visit(Describe{home}, step);
}

QString amount(const CleanupPlan &plan)
{
    QStringList parts;
    if (plan.rows) {
        // Entries come first, then bytes: a plan with 1 row and a known size reads "1 entry"
        // followed by the separator and the formatted size. A plan with neither value gives an
        // empty string.
        parts.append(*plan.rows == 1 ? Text::tr("1 entry")
                                     : Text::fill(Text::tr("%lld entries"), {qint64(*plan.rows)}));
    }
    if (plan.bytes)
        parts.append(ByteCount::format(*plan.bytes));
    // The separator is translated as well, so a language with its own list mark uses that mark.
    return parts.join(Text::tr(", ", "Between the parts of a short list, such as \"2 with traces, 3 not present\". "
                                     "Japanese uses 、"));
}

qint64 freed(const CleanupReview &review)
{
    // Plans of unknown size count as zero.
    qint64 total = 0;
    for (const CleanupPlan &plan : review.plans)
        total += plan.bytes.value_or(0);
    return total;
}

} // namespace ReviewText
