#include "report/Report.h"
#include "report/RecordTypes.h"

#include "platform/EnumText.h"

#include <QRandomGenerator64>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

struct StatusWord
{
    FindingStatus value;
    QLatin1StringView raw;
};

constexpr StatusWord kStatusWords[] = {
    {FindingStatus::found, QLatin1StringView("found")},
    {FindingStatus::missing, QLatin1StringView("missing")},
    {FindingStatus::blocked, QLatin1StringView("blocked")},
};

} // namespace

FindingStatus findingStatus(const QString &word)
{
    return EnumText::fromRaw(kStatusWords, word).value_or(FindingStatus::found);
}

QString rawValue(FindingStatus status)
{
    return EnumText::raw(kStatusWords, status);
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
    return sectionTitle + QChar(0x1F) + label;
}

struct ReportBuilderAccess
{
    static Utf8Arena &itemTexts(ReportBuilder &builder) { return builder.m_itemTexts; }
};

namespace {

// The record types and what each does to the builder. Records that have nothing to attach to
// change nothing, and are checked before any list is touched so a shared report is not copied
// for them.
using Apply = void (*)(ReportBuilder &, const ReportLine &);

// A random (version 4) identity. Reports hold one per finding and item, hundreds of thousands of
// them, so they come from a generator seeded once per thread from the system's entropy rather
// than from the system source each time.
QUuid freshId()
{
    thread_local QRandomGenerator64 generator = QRandomGenerator64::securelySeeded();
    std::array<quint64, 2> words;
    generator.fillRange(words.data(), static_cast<qsizetype>(words.size()));
    std::array<char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), 16));
}

bool hasFinding(const ReportBuilder &builder)
{
    return !builder.sections.isEmpty() && !builder.sections.constLast().findings.isEmpty();
}

Finding &lastFinding(ReportBuilder &builder)
{
    return builder.sections.last().findings.last();
}

// The last finding's items are complete once another finding starts: their list gives back the
// room it kept for growth. A list shared with a copy handed out is left as it is.
void settleLastFinding(ReportBuilder &builder)
{
    if (!hasFinding(builder) || !builder.sections.constLast().findings.constLast().items.isDetached())
        return;
    QList<ReportItem> &items = lastFinding(builder).items;
    if (items.capacity() > items.size())
        items.squeeze();
}

std::optional<QUrl> link(const std::optional<QString> &url)
{
    if (!url || url->isEmpty())
        return std::nullopt;
    QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

const std::pair<QString, Apply> kRecordTypes[] = {
    {QStringLiteral("meta"), [](ReportBuilder &b, const ReportLine &line) {
         b.meta = ReportMeta{orEmpty(line.date), orEmpty(line.macos), orEmpty(line.user)};
     }},
    {QStringLiteral("section"), [](ReportBuilder &b, const ReportLine &line) {
         ReportSection section;
         section.title = orEmpty(line.title);
         b.sections.append(std::move(section));
     }},
    {QStringLiteral("row"), [](ReportBuilder &b, const ReportLine &line) {
         const FindingStatus status = findingStatus(orEmpty(line.status));
         if (status == FindingStatus::blocked)
             b.needsFullDiskAccess = true;
         if (b.sections.isEmpty())
             return;
         settleLastFinding(b);
         Finding finding;
         finding.id = freshId();
         finding.label = orEmpty(line.label);
         finding.value = orEmpty(line.value);
         finding.status = status;
         b.sections.last().findings.append(std::move(finding));
     }},
    {QStringLiteral("about"), [](ReportBuilder &b, const ReportLine &line) {
         if (b.sections.isEmpty())
             return;
         const QString text = orEmpty(line.text);
         if (hasFinding(b)) {
             Finding &finding = lastFinding(b);
             finding.about = text;
             finding.url = link(line.url);
         } else {
             ReportSection &section = b.sections.last();
             section.about = text;
             section.url = link(line.url);
         }
     }},
    {QStringLiteral("loc"), [](ReportBuilder &b, const ReportLine &line) {
         if (!hasFinding(b) || b.sections.constLast().findings.constLast().path)
             return;
         Finding &finding = lastFinding(b);
         finding.path = line.path;
         finding.folder = line.dir;
     }},
    {QStringLiteral("item"), [](ReportBuilder &b, const ReportLine &line) {
         if (!hasFinding(b))
             return;
         std::optional<QStringView> path;
         if (line.path && !line.path->isEmpty())
             path = *line.path;
         lastFinding(b).items.append(ReportItem(freshId(), orEmpty(line.count), orEmpty(line.text), path,
                                                &ReportBuilderAccess::itemTexts(b)));
     }},
    {QStringLiteral("note"), [](ReportBuilder &b, const ReportLine &line) {
         if (!b.sections.isEmpty())
             b.sections.last().notes.append(orEmpty(line.text));
     }},
    {QStringLiteral("flag"), [](ReportBuilder &b, const ReportLine &line) {
         if (!b.sections.isEmpty())
             b.sections.last().flags.append(orEmpty(line.text));
     }},
    {QStringLiteral("done"), [](ReportBuilder &b, const ReportLine &line) {
         if (line.needFullDiskAccess)
             b.needsFullDiskAccess = *line.needFullDiskAccess;
     }},
};

} // namespace

const QString *RecordTypes::shared(std::string_view name)
{
    for (const auto &[type, effect] : kRecordTypes) {
        if (type == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())))
            return &type;
    }
    return nullptr;
}

namespace {

// The list a fold extends inside a section or a finding.
QList<Finding> &children(ReportSection &section)
{
    return section.findings;
}

QList<ReportItem> &children(Finding &finding)
{
    return finding.items;
}

// Brings `older`, an earlier state of the same fold, up to `newer`. A fold only appends and
// changes the last section and its last finding, so this costs what was added in between: the
// lists `older` already owns are extended, not copied.
template <typename T>
void catchUp(QList<T> &older, const QList<T> &newer)
{
    if constexpr (!std::is_same_v<T, ReportItem>) {
        if (!older.isEmpty()) {
            T &last = older.last();
            auto kept = std::move(children(last));
            last = newer.at(older.size() - 1);
            catchUp(kept, children(last));
            children(last) = std::move(kept);
        }
    }
    older.append(newer.sliced(older.size()));
}

} // namespace

void ReportBuilder::apply(const ReportLine &line)
{
    for (const auto &[type, effect] : kRecordTypes) {
        if (line.t != type)
            continue;
        // Folding into a list that was handed out would copy all of it, and its last section's
        // findings and their last finding's items, for every record.
        if (!sections.isDetached()) {
            catchUp(m_spare, sections);
            std::swap(m_spare, sections);
        }
        effect(*this, line);
        return;
    }
}
