/*
 * Decodes one JSON line of the audit script's output into a ReportLine, and folds such lines, in
 * order, into a report through ReportBuilder::apply. A "section" line opens a section, a "row"
 * line adds a finding to the last section, and "about", "loc" and "item" lines attach to the last
 * finding, or for "about" to a section that has no findings yet. Any line apart from "meta" and
 * "done" is dropped while there is no section. Any blocked row sets needsFullDiskAccess, and a
 * "done" line carrying the flag overrides it either way.
 */
#include "Report.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A present key must hold its JSON type; null counts as absent.
bool readText(const QJsonObject &object, QLatin1StringView key, std::optional<QString> &field)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

std::optional<ReportLine> ReportLine::decode(QByteArrayView bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    // A parse error, or a document that is an array rather than an object, rejects the whole line.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue type = object.value(QLatin1StringView("t"));
    if (!type.isString())
        return std::nullopt;

    ReportLine line;
    line.t = type.toString();
    // Each listed key is read into its member through a member pointer. A present key with a
    // non-string value, such as "count": 3, rejects the whole line.
    const std::pair<QLatin1StringView, std::optional<QString> ReportLine::*> texts[] = {
        {QLatin1StringView("title"), &ReportLine::title},   {QLatin1StringView("label"), &ReportLine::label},
        {QLatin1StringView("value"), &ReportLine::value},   {QLatin1StringView("status"), &ReportLine::status},
        {QLatin1StringView("text"), &ReportLine::text},     {QLatin1StringView("url"), &ReportLine::url},
        {QLatin1StringView("path"), &ReportLine::path},     {QLatin1StringView("dir"), &ReportLine::dir},
        {QLatin1StringView("count"), &ReportLine::count},   {QLatin1StringView("date"), &ReportLine::date},
        {QLatin1StringView("macos"), &ReportLine::macos},   {QLatin1StringView("user"), &ReportLine::user},
    };
    for (const auto &[key, member] : texts) {
        if (!readText(object, key, line.*member))
            return std::nullopt;
    }
    // Only a JSON bool is accepted here; the string "true" rejects the line.
    const QJsonValue access = object.value(QLatin1StringView("needFullDiskAccess"));
    if (!access.isUndefined() && !access.isNull()) {
        if (!access.isBool())
            return std::nullopt;
        line.needFullDiskAccess = access.toBool();
    }
    return line;
}

// Any word other than these two, including an empty one, counts as found.
FindingStatus findingStatus(const QString &word)
{
    if (word == QLatin1StringView("missing"))
        return FindingStatus::missing;
    if (word == QLatin1StringView("blocked"))
        return FindingStatus::blocked;
    return FindingStatus::found;
}

QString rawValue(FindingStatus status)
{
    switch (status) {
    case FindingStatus::found: return QStringLiteral("found");
    case FindingStatus::missing: return QStringLiteral("missing");
    case FindingStatus::blocked: return QStringLiteral("blocked");
    }
    return QStringLiteral("found");
}

qsizetype ReportSection::foundCount() const
{
    return std::count_if(findings.cbegin(), findings.cend(),
                         [](const Finding &f) { return f.status == FindingStatus::found; });
}

qsizetype ReportSection::blockedCount() const
{
    return std::count_if(findings.cbegin(), findings.cend(),
                         [](const Finding &f) { return f.status == FindingStatus::blocked; });
}

QString findingKey(const QString &sectionTitle, const QString &label)
{
    // The U+001F separator keeps ("a b", "c") and ("a", "b c") distinct, as long as neither text
    // contains that character.
    return sectionTitle + QChar(0x1F) + label;
}

void ReportBuilder::apply(const ReportLine &line)
{
    const QString &t = line.t;
    if (t == QLatin1StringView("meta")) {
        // Each meta line replaces the previous one whole, and any field it lacks becomes empty.
        meta = ReportMeta{orEmpty(line.date), orEmpty(line.macos), orEmpty(line.user)};
    } else if (t == QLatin1StringView("section")) {
        ReportSection section;
        section.title = orEmpty(line.title);
        sections.append(std::move(section));
    } else if (t == QLatin1StringView("row")) {
        Finding finding;
        // Each row gets a fresh UUID, so the same lines decoded twice give findings with different
        // ids.
        finding.id = QUuid::createUuid();
        finding.label = orEmpty(line.label);
        finding.value = orEmpty(line.value);
        finding.status = findingStatus(orEmpty(line.status));
        if (finding.status == FindingStatus::blocked)
            needsFullDiskAccess = true;
        if (!sections.isEmpty())
            sections.last().findings.append(std::move(finding));
    } else if (t == QLatin1StringView("about")) {
        if (sections.isEmpty())
            return;
        std::optional<QUrl> url;
        // A URL is kept only when it is non-empty and valid in strict mode; the text is set either
        // way.
        if (line.url && !line.url->isEmpty()) {
            const QUrl parsed(*line.url, QUrl::StrictMode);
            if (parsed.isValid())
                url = parsed;
        }
        ReportSection &section = sections.last();
        // Attaches to the last finding when there is one, so a section's own "about" must come
        // before its first row.
        if (!section.findings.isEmpty()) {
            section.findings.last().about = orEmpty(line.text);
            section.findings.last().url = url;
        } else {
            section.about = orEmpty(line.text);
            section.url = url;
        }
    } else if (t == QLatin1StringView("loc")) {
        if (sections.isEmpty() || sections.last().findings.isEmpty())
            return;
        Finding &finding = sections.last().findings.last();
        // Only the first loc line that carries a path counts, and its dir is taken with it even
        // when absent. Later loc lines are ignored.
        if (!finding.path) {
            finding.path = line.path;
            finding.folder = line.dir;
        }
    } else if (t == QLatin1StringView("item")) {
        if (sections.isEmpty() || sections.last().findings.isEmpty())
            return;
        ReportItem item;
        item.id = QUuid::createUuid();
        item.count = orEmpty(line.count);
        item.text = orEmpty(line.text);
        // An empty path counts as no path.
        if (line.path && !line.path->isEmpty())
            item.path = line.path;
        sections.last().findings.last().items.append(std::move(item));
    } else if (t == QLatin1StringView("note")) {
        if (!sections.isEmpty())
            sections.last().notes.append(orEmpty(line.text));
    } else if (t == QLatin1StringView("flag")) {
        if (!sections.isEmpty())
            sections.last().flags.append(orEmpty(line.text));
    } else if (t == QLatin1StringView("done")) {
        // A "done" line without the key leaves the flag as the rows set it.
        if (line.needFullDiskAccess)
            needsFullDiskAccess = *line.needFullDiskAccess;
    }
}
