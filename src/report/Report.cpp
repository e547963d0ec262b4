#include "report/Report.h"

#include <QRandomGenerator64>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

// The record type's name as a shared constant, so that the common types cost no allocation.
const QString *knownType(std::string_view name);

// A reader for one flat JSON object per line. The script prints hundreds of thousands of lines,
// so this reads the fields straight into a ReportLine instead of building a document first. It
// accepts exactly what a strict JSON parser accepts: unread values are still checked, nested
// values included.
class LineReader
{
public:
    explicit LineReader(QByteArrayView bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    std::optional<ReportLine> read()
    {
        ReportLine line;
        bool hasType = false;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        if (!take('}')) {
            do {
                skipSpace();
                const Field field = readKey();
                if (field.kind == Kind::Invalid)
                    return std::nullopt;
                skipSpace();
                if (!take(':'))
                    return std::nullopt;
                skipSpace();
                if (!readField(field, line, hasType))
                    return std::nullopt;
                skipSpace();
            } while (take(','));
            if (!take('}'))
                return std::nullopt;
        }
        skipSpace();
        if (m_at != m_end || !hasType)
            return std::nullopt;
        return line;
    }

private:
    enum class Kind { Type, Text, Access, Other, Invalid };
    struct Field
    {
        Kind kind;
        std::optional<QString> ReportLine::*text;
    };

    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"t", {Kind::Type, nullptr}},
        {"title", {Kind::Text, &ReportLine::title}},
        {"label", {Kind::Text, &ReportLine::label}},
        {"value", {Kind::Text, &ReportLine::value}},
        {"status", {Kind::Text, &ReportLine::status}},
        {"text", {Kind::Text, &ReportLine::text}},
        {"url", {Kind::Text, &ReportLine::url}},
        {"path", {Kind::Text, &ReportLine::path}},
        {"dir", {Kind::Text, &ReportLine::dir}},
        {"count", {Kind::Text, &ReportLine::count}},
        {"date", {Kind::Text, &ReportLine::date}},
        {"macos", {Kind::Text, &ReportLine::macos}},
        {"user", {Kind::Text, &ReportLine::user}},
        {"needFullDiskAccess", {Kind::Access, nullptr}},
    };

    static constexpr int kMaxDepth = 512;

    // The bytes that end a plain run inside a string: the quote, the backslash, control characters.
    static constexpr std::array<bool, 256> kStringStop = [] {
        std::array<bool, 256> stop{};
        for (int c = 0; c < 0x20; ++c)
            stop[static_cast<size_t>(c)] = true;
        stop['"'] = true;
        stop['\\'] = true;
        return stop;
    }();

    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool takeWord(std::string_view word)
    {
        if (m_end - m_at < static_cast<std::ptrdiff_t>(word.size()) || std::memcmp(m_at, word.data(), word.size()) != 0)
            return false;
        m_at += word.size();
        return true;
    }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    Field readKey()
    {
        const char *begin = m_at;
        if (!readString(nullptr))
            return {Kind::Invalid, nullptr};
        const std::string_view raw(begin + 1, static_cast<size_t>(m_at - begin - 2));
        if (raw.find('\\') == std::string_view::npos) {
            for (const auto &[name, field] : kFields) {
                if (name == raw)
                    return field;
            }
            return {Kind::Other, nullptr};
        }
        // An escaped key is rare: decode it again, this time keeping the text.
        QString key;
        m_at = begin;
        readString(&key);
        for (const auto &[name, field] : kFields) {
            if (key == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())))
                return field;
        }
        return {Kind::Other, nullptr};
    }

    bool readField(Field field, ReportLine &line, bool &hasType)
    {
        if (field.kind == Kind::Type) {
            hasType = m_at != m_end && *m_at == '"';
            if (!hasType)
                return takeWord("null");
            const char *begin = m_at;
            if (!readString(&line.t))
                return false;
            if (const QString *type = knownType(std::string_view(begin + 1, static_cast<size_t>(m_at - begin - 2))))
                line.t = *type;
            return true;
        }
        if (field.kind == Kind::Access) {
            if (takeWord("true"))
                line.needFullDiskAccess = true;
            else if (takeWord("false"))
                line.needFullDiskAccess = false;
            else if (takeWord("null"))
                line.needFullDiskAccess.reset();
            else
                return false;
            return true;
        }
        if (field.kind == Kind::Text) {
            std::optional<QString> &target = line.*field.text;
            if (takeWord("null")) {
                target.reset();
                return true;
            }
            if (m_at == m_end || *m_at != '"')
                return false;
            target.emplace();
            return readString(&*target);
        }
        return skipValue(0);
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::optional<char16_t> readHex4()
    {
        if (m_end - m_at < 4)
            return std::nullopt;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_at[i]);
            if (digit < 0)
                return std::nullopt;
            code = code * 16 + digit;
        }
        m_at += 4;
        return static_cast<char16_t>(code);
    }

    // After the backslash: the escaped character; a surrogate must come as a whole pair.
    std::optional<char32_t> readEscape()
    {
        if (m_at == m_end)
            return std::nullopt;
        switch (*m_at++) {
        case '"': return U'"';
        case '\\': return U'\\';
        case '/': return U'/';
        case 'b': return U'\b';
        case 'f': return U'\f';
        case 'n': return U'\n';
        case 'r': return U'\r';
        case 't': return U'\t';
        case 'u': break;
        default: return std::nullopt;
        }
        const std::optional<char16_t> first = readHex4();
        if (!first || QChar::isLowSurrogate(*first))
            return std::nullopt;
        if (!QChar::isHighSurrogate(*first))
            return *first;
        if (!takeWord("\\u"))
            return std::nullopt;
        const std::optional<char16_t> second = readHex4();
        if (!second || !QChar::isLowSurrogate(*second))
            return std::nullopt;
        return QChar::surrogateToUcs4(*first, *second);
    }

    void appendUtf8(char32_t code)
    {
        const auto byte = [this](char32_t value) { m_unescaped.push_back(static_cast<char>(value)); };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | (code >> 6));
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | (code >> 12));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }

    // At the opening quote; leaves the reader after the closing one. Bytes that are not UTF-8
    // become U+FFFD in `out`. Escapes are turned back into UTF-8 so that the text is converted
    // once, whatever it holds.
    bool readString(QString *out)
    {
        if (!take('"'))
            return false;
        bool escaped = false;
        const char *run = m_at;
        for (;;) {
            while (m_at != m_end && !kStringStop[static_cast<unsigned char>(*m_at)])
                ++m_at;
            if (m_at == m_end)
                return false;
            if (*m_at == '"')
                break;
            if (*m_at != '\\')
                return false;
            if (out && !escaped)
                m_unescaped.clear();
            escaped = true;
            if (out)
                m_unescaped.append(run, static_cast<size_t>(m_at - run));
            ++m_at;
            const std::optional<char32_t> code = readEscape();
            if (!code)
                return false;
            if (out)
                appendUtf8(*code);
            run = m_at;
        }
        if (out) {
            const QByteArrayView tail(run, m_at - run);
            if (!escaped) {
                *out = QString::fromUtf8(tail);
            } else {
                m_unescaped.append(tail.data(), static_cast<size_t>(tail.size()));
                *out = QString::fromUtf8(m_unescaped.data(), static_cast<qsizetype>(m_unescaped.size()));
            }
        }
        ++m_at;
        return true;
    }

    bool skipNumber()
    {
        const auto digits = [this] {
            const char *begin = m_at;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
            return m_at != begin;
        };
        take('-');
        if (!take('0') && !digits())
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    bool skipValue(int depth)
    {
        if (m_at == m_end || depth > kMaxDepth)
            return false;
        switch (*m_at) {
        case '"': return readString(nullptr);
        case 't': return takeWord("true");
        case 'f': return takeWord("false");
        case 'n': return takeWord("null");
        case '{': return skipContainer('}', depth);
        case '[': return skipContainer(']', depth);
        default: return skipNumber();
        }
    }

    bool skipContainer(char close, int depth)
    {
        const bool isObject = close == '}';
        ++m_at;
        skipSpace();
        if (take(close))
            return true;
        do {
            skipSpace();
            if (isObject) {
                if (!readString(nullptr))
                    return false;
                skipSpace();
                if (!take(':'))
                    return false;
                skipSpace();
            }
            if (!skipValue(depth + 1))
                return false;
            skipSpace();
        } while (take(','));
        return take(close);
    }

    const char *m_at;
    const char *m_end;
    std::string m_unescaped;
};

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

std::optional<ReportLine> ReportLine::decode(QByteArrayView bytes)
{
    return LineReader(bytes).read();
}

namespace {

constexpr std::pair<FindingStatus, QLatin1StringView> kStatusWords[] = {
    {FindingStatus::found, QLatin1StringView("found")},
    {FindingStatus::missing, QLatin1StringView("missing")},
    {FindingStatus::blocked, QLatin1StringView("blocked")},
};

} // namespace

FindingStatus findingStatus(const QString &word)
{
    for (const auto &[status, raw] : kStatusWords) {
        if (word == raw)
            return status;
    }
    return FindingStatus::found;
}

QString rawValue(FindingStatus status)
{
    for (const auto &[candidate, raw] : kStatusWords) {
        if (candidate == status)
            return raw;
    }
    return kStatusWords[0].second;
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
    std::array<quint64, 2> words{generator.generate(), generator.generate()};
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
         ReportItem item;
         item.id = freshId();
         item.count = orEmpty(line.count);
         item.text = orEmpty(line.text);
         if (line.path && !line.path->isEmpty())
             item.path = line.path;
         lastFinding(b).items.append(std::move(item));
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

const QString *knownType(std::string_view name)
{
    for (const auto &[type, effect] : kRecordTypes) {
        if (type == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())))
            return &type;
    }
    return nullptr;
}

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
