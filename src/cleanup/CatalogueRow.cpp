/*
 * Turns a section's row table into at most one clean-up offer for a finding. answer() walks the
 * rows in order and takes the first whose label test, needsFile flag and when condition all hold.
 * It then dispatches on that row's action: a fixed Trash plan, a fixed guide, a builder function,
 * or nothing. The rest are the shared pieces that rows and builders assemble offers from:
 * translated and filled text, plans carrying the apps to quit, Trash steps and item paths.
 */
#include "cleanup/CatalogueRow.h"

#include "cleanup/CatalogueFiles.h"
#include "cleanup/Cleaner.h"
#include "platform/SystemPaths.h"

#include <QFileInfo>
#include <QUrl>

namespace Catalogue {

namespace {

constexpr QLatin1StringView settingsScheme("x-apple.systempreferences:");

// A "~/" path keeps its slash after sliced(1). For example, home "/Users/a" with "~/Downloads"
// gives "/Users/a/Downloads". Any other value that is not a settings link goes through
// SystemPaths::path().
std::optional<QUrl> target(const char *open, const QString &home)
{
    if (!open)
        return std::nullopt;
    const QString where = QString::fromUtf8(open);
    if (where.startsWith(settingsScheme))
        return QUrl(where);
    if (where.startsWith(u"~/"))
        return QUrl::fromLocalFile(home + where.sliced(1));
    return QUrl::fromLocalFile(SystemPaths::path(where));
}

CleanupOption trashFile(const TrashFile &row, const Input &input)
{
    // The dereference relies on the caller. Every TrashFile row in these tables sets needsFile.
    const QString path = *input.file;
    QList<Text::Arg> values;
    QStringList apps;
    // Insert::browser supplies the browser name for both "%@" in the detail and makes the browser
    // the first app to quit. The row's own app is appended after it.
    if (row.insert == Insert::browser) {
        // These details name the browser twice.
        values = {*input.browser, *input.browser};
        apps.append(*input.browser);
    } else if (row.insert == Insert::fileName) {
        values.append(fileName(path));
    }
    if (row.app)
        apps.append(QString::fromUtf8(row.app));
    const QString title = row.title ? QString::fromUtf8(row.title) : input.finding.label;
    return plan(title, text(row.detail, values), trashing({path}), apps);
}

} // namespace

bool holds(const LabelTest &test, const QString &label)
{
    // An empty LabelTest defaults to Match::any with no text, so it matches every label without
    // reading text.
    if (test.match == Match::any)
        return true;
    const QString wanted = QString::fromUtf8(test.text);
    switch (test.match) {
    case Match::equals:
        return sameText(label, wanted);
    case Match::startsWith:
        return label.startsWith(wanted);
    case Match::endsWith:
        return label.endsWith(wanted);
    case Match::any:
        break;
    }
    return true;
}

bool sameText(const QString &a, const QString &b)
{
    // The plain comparison is tried first. Only on a mismatch are both sides normalised to NFC, so
    // a precomposed "é" equals "e" followed by a combining accent.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

std::optional<CleanupOption> answer(std::span<const Row> rows, const Input &input)
{
    for (const Row &row : rows) {
        // A row is skipped when its label test fails, when it needs a file the finding lacks, or
        // when its further condition is false.
        if (!holds(row.label, input.label) || (row.needsFile && !input.file) || (row.when && !row.when(input)))
            continue;
        if (const auto *fixed = std::get_if<TrashFile>(&row.action))
            return trashFile(*fixed, input);
        if (const auto *fixed = std::get_if<Guide>(&row.action))
            return guide(*fixed, input.home);
        // A builder's result is returned as is, even when it is nullopt, so a builder that finds
        // nothing ends the search just as Nothing does.
        if (const auto *build = std::get_if<Build>(&row.action))
            return (*build)(input);
        return std::nullopt;
    }
    return std::nullopt;
}

QString text(const char *english, const QList<Text::Arg> &values)
{
    return Text::fill(Text::tr(english), values);
}

QuitRequirement requirement(const QString &app)
{
    // The app name is kept, alongside whatever Cleaner::browsers() holds for it.
    return QuitRequirement{app, Cleaner::browsers().value(app)};
}

CleanupPlan plan(const QString &title, const QString &detail, const QList<CleanupStep> &steps,
                 const QStringList &apps)
{
    CleanupPlan result{.title = title, .detail = detail, .steps = steps};
    // One quit requirement per app, in the given order, with duplicates kept.
    for (const QString &app : apps)
        result.quit.append(requirement(app));
    return result;
}

CleanupOption guide(const Guide &row, const QString &home)
{
    const std::optional<QUrl> open = target(row.open, home);
    // The button label is set only when the link resolved and the row names a button. Otherwise it
    // stays empty.
    return CleanupGuide{
        .title = QString::fromUtf8(row.title),
        .steps = text(row.text),
        .open = open,
        .openLabel = open && row.button ? text(row.button) : QString(),
    };
}

QList<CleanupStep> trashing(const QStringList &paths)
{
    QList<CleanupStep> steps;
    for (const QString &path : paths)
        steps.append(Step::Trash{path});
    return steps;
}

QStringList itemPaths(const Finding &finding)
{
    QStringList paths;
    for (const ReportItem &item : finding.items) {
        // Items with no path or a relative path are dropped, so the result can be shorter than
        // finding.items.
        if (const std::optional<QString> path = CatalogueFiles::usable(item.path()))
            paths.append(*path);
    }
    return paths;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace Catalogue
