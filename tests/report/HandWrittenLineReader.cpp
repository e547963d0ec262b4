/*
 * Decodes one line of bytes into a ReportLine in a single forward pass over the caller's bytes,
 * without building any intermediate tree. decode makes a LineReader and calls read once. read
 * walks the top-level object, and readKey maps each key to a Field through kFields. readField
 * stores known values through a member pointer, or hands any other value to skipValue, which
 * checks nested values recursively. readString serves keys, stored texts and skipped strings
 * alike, and any failure anywhere makes the whole line decode to nothing.
 */
#include "report/HandWrittenLineReader.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

// One flat JSON object per line, read straight into a ReportLine. It accepts exactly what a
// strict JSON parser accepts: unread values are still checked, nested values included.
class LineReader
{
public:
    // Only pointers into the view are kept, so the bytes must outlive the reader; decode uses it
    // for a single read.
    explicit LineReader(QByteArrayView bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    std::optional<ReportLine> read()
    {
        ReportLine line;
        // Set only when "t" holds a string. Without it the line is refused at the end, so both {}
        // and a line whose last "t" is null fail.
        bool hasType = false;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        if (!take('}')) {
            // After each comma another key is required, so a trailing comma such as {"t":"row",}
            // fails in readKey.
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
        // Only whitespace may follow the closing brace; a second object or a stray bracket leaves
        // m_at short of m_end.
        if (m_at != m_end || !hasType)
            return std::nullopt;
        return line;
    }

private:
    // Type is "t", Text a stored string, Access the boolean, Other a key not in kFields whose
    // value is still validated, and Invalid a key that is not a well-formed string.
    enum class Kind { Type, Text, Access, Other, Invalid };
    struct Field
    {
        Kind kind;
        // Points at the ReportLine member for Text fields and is nullptr for every other kind.
        std::optional<QString> ReportLine::*text;
    };

    // Lookup is a linear, exact and case-sensitive match, so "Title" or "macOS" fall to Other. A
    // key repeated in one line is stored each time, so its last occurrence wins.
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

    // Counts containers nested below a member value. A value deeper than this fails, which bounds
    // the recursion in skipValue and skipContainer, so the 100000-bracket lines in the tests are
    // refused.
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

    // Consumes c only when it is next; otherwise the cursor stays put, so callers can try
    // alternatives in turn.
    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool takeWord(std::string_view word)
    {
        // The length check comes first, so "nul" at the end of the input fails without reading
        // past m_end. The byte after the word is not checked; "nullx" consumes null and leaves x
        // for the caller's separator check to refuse.
        if (m_end - m_at < static_cast<std::ptrdiff_t>(word.size()) || std::memcmp(m_at, word.data(), word.size()) != 0)
            return false;
        m_at += word.size();
        return true;
    }

    void skipSpace()
    {
        // Only JSON's four whitespace bytes are skipped.
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // The first pass validates the key without decoding it. raw is the span between the quotes:
    // the key "t" spans 3 bytes, so raw has length 3 - 2 = 1.
    Field readKey()
    {
        const char *begin = m_at;
        if (!readString(nullptr))
            return {Kind::Invalid, nullptr};
        const std::string_view raw(begin + 1, static_cast<size_t>(m_at - begin - 2));
        // With no backslash the raw bytes are the key's text, so they are compared as they stand.
        if (raw.find('\\') == std::string_view::npos) {
            for (const auto &[name, field] : kFields) {
                if (name == raw)
                    return field;
            }
            return {Kind::Other, nullptr};
        }
        // An escaped key is rare: decode it again, this time keeping the text.
        QString key;
        // Rewinds to the opening quote and decodes. The same bytes just passed readString, so this
        // second read succeeds too, and an escaped spelling of a known key still selects that
        // field.
        m_at = begin;
        readString(&key);
        for (const auto &[name, field] : kFields) {
            if (key == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())))
                return field;
        }
        return {Kind::Other, nullptr};
    }

    // Called with the cursor on the first byte of the value; it returns false on any value that
    // does not fit the field's kind.
    bool readField(Field field, ReportLine &line, bool &hasType)
    {
        if (field.kind == Kind::Type) {
            // JSON null is accepted for "t" but leaves hasType false; any type other than a string
            // or null fails.
            hasType = m_at != m_end && *m_at == '"';
            if (!hasType)
                return takeWord("null");
            return readString(&line.t);
        }
        if (field.kind == Kind::Access) {
            // true and false set the flag, and null clears one set by an earlier duplicate key.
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
            // null clears the field, even when an earlier duplicate key had set it.
            if (takeWord("null")) {
                target.reset();
                return true;
            }
            // Numbers, booleans and containers are refused for text fields, so "count":3 fails the
            // line.
            if (m_at == m_end || *m_at != '"')
                return false;
            // Gives readString an empty QString to fill. If the string is malformed the whole line
            // fails anyway.
            target.emplace();
            return readString(&*target);
        }
        // Any key not in kFields: its value is fully validated, then dropped.
        return skipValue(0);
    }

    // Returns the digit's value, 0 to 15, or -1 for any byte that is not a hex digit.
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
        // Needs four bytes and moves only on success. For example "00e9" gives 0, 0, 14 and 9, so
        // 14*16 + 9 = 233, that is U+00E9.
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
        // The post-increment consumes the escape letter before it is examined.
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
        // A low surrogate with no high one before it is refused.
        if (!first || QChar::isLowSurrogate(*first))
            return std::nullopt;
        if (!QChar::isHighSurrogate(*first))
            return *first;
        if (!takeWord("\\u"))
            return std::nullopt;
        const std::optional<char16_t> second = readHex4();
        if (!second || !QChar::isLowSurrogate(*second))
            return std::nullopt;
        // For example, D83D and DE00 give (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        return QChar::surrogateToUcs4(*first, *second);
    }

    void appendUtf8(char32_t code)
    {
        // Encodes by range in 1 to 4 bytes; U+00E9 becomes 0xC3 then 0xA9. readEscape never
        // returns a lone surrogate, so none is encoded here.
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
        // run marks the start of the plain bytes not yet copied into m_unescaped.
        const char *run = m_at;
        for (;;) {
            while (m_at != m_end && !kStringStop[static_cast<unsigned char>(*m_at)])
                ++m_at;
            // The input ended before a closing quote, so the string is unterminated.
            if (m_at == m_end)
                return false;
            if (*m_at == '"')
                break;
            // Any other stop byte is a raw control character, which JSON forbids inside strings; a
            // literal tab or NUL byte fails here.
            if (*m_at != '\\')
                return false;
            // m_unescaped is reused across strings, so it is cleared at the first escape of each
            // decoded string. A string without escapes never touches it.
            if (out && !escaped)
                m_unescaped.clear();
            escaped = true;
            // Copies the plain run that came before the backslash.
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
            // Without escapes the text is converted straight from the input bytes. Otherwise the
            // last run is appended and the buffer is converted.
            if (!escaped) {
                *out = QString::fromUtf8(tail);
            } else {
                m_unescaped.append(tail.data(), static_cast<size_t>(tail.size()));
                *out = QString::fromUtf8(m_unescaped.data(), static_cast<qsizetype>(m_unescaped.size()));
            }
        }
        // Steps over the closing quote.
        ++m_at;
        return true;
    }

    // Follows JSON's number grammar: an optional minus, then a lone 0 or a run of digits, then an
    // optional fraction and exponent, each needing at least one digit. "01" stops after the 0, and
    // the 1 then fails the caller's separator check.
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
        // "1." fails here because the fraction has no digits.
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            // A + is tried first and a - otherwise; both are optional.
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
        // Dispatches on the first byte. Anything else goes to skipNumber, which fails unless a
        // number starts there, so 'x' and tru both fail.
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

    // Called with the cursor on the opening bracket. Object members need string keys, so {1:2}
    // fails at readString.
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
            // Each nested value is checked one level deeper than its container.
            if (!skipValue(depth + 1))
                return false;
            skipSpace();
        } while (take(','));
        // After the last member the closing bracket must follow, so [1 2] fails here.
        return take(close);
    }

    // The cursor only moves forward, except for the rewind in readKey.
    const char *m_at;
    const char *m_end;
    // Scratch buffer for escaped strings, shared by every string of one line.
    std::string m_unescaped;
};

} // namespace

std::optional<ReportLine> HandWrittenLineReader::decode(QByteArrayView bytes)
{
    // A fresh reader per call, so no state carries over from one line to the next.
    return LineReader(bytes).read();
}
