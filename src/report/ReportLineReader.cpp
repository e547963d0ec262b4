// Reads one line of the audit script's output into a ReportLine: simdjson checks the JSON, and
// the record's own rules (which keys are read, which types they may have) are applied to what
// it parsed.
#include "report/RecordTypes.h"
#include "report/Report.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

enum class Kind { Type, Text, Access };

struct Field
{
    std::string_view name;
    Kind kind;
    std::optional<QString> ReportLine::*text;
};

constexpr Field kFields[] = {
    {"t", Kind::Type, nullptr},
    {"title", Kind::Text, &ReportLine::title},
    {"label", Kind::Text, &ReportLine::label},
    {"value", Kind::Text, &ReportLine::value},
    {"status", Kind::Text, &ReportLine::status},
    {"text", Kind::Text, &ReportLine::text},
    {"url", Kind::Text, &ReportLine::url},
    {"path", Kind::Text, &ReportLine::path},
    {"dir", Kind::Text, &ReportLine::dir},
    {"count", Kind::Text, &ReportLine::count},
    {"date", Kind::Text, &ReportLine::date},
    {"macos", Kind::Text, &ReportLine::macos},
    {"user", Kind::Text, &ReportLine::user},
    {"needFullDiskAccess", Kind::Access, nullptr},
};

// Values nested deeper than this are no report line.
constexpr size_t kMaxDepth = 512;

const Field *knownField(std::string_view key)
{
    for (const Field &field : kFields) {
        if (field.name == key)
            return &field;
    }
    return nullptr;
}

// One parser per thread, kept between lines so that its buffers are allocated once.
struct Reader
{
    simdjson::ondemand::parser parser;
    std::vector<char> padded; // the line, with the zone simdjson may read past its end
};

Reader &reader()
{
    thread_local Reader reader;
    return reader;
}

QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using Value = simdjson::ondemand::value;
using Type = simdjson::ondemand::json_type;

// A value no key of the record reads is checked all the same, nested values included.
bool check(Value value, size_t depth)
{
    if (depth > kMaxDepth)
        return false;
    Type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    switch (type) {
    case Type::object: {
        simdjson::ondemand::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            return false;
        for (auto member : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS ||
                !check(field.value(), depth + 1))
                return false;
        }
        return true;
    }
    case Type::array: {
        simdjson::ondemand::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return false;
        for (auto element : array) {
            Value item;
            if (std::move(element).get(item) != simdjson::SUCCESS || !check(item, depth + 1))
                return false;
        }
        return true;
    }
    case Type::string: {
        std::string_view text;
        return value.get_string().get(text) == simdjson::SUCCESS;
    }
    case Type::number: {
        double number;
        return value.get_double().get(number) == simdjson::SUCCESS;
    }
    case Type::boolean: {
        bool truth;
        return value.get_bool().get(truth) == simdjson::SUCCESS;
    }
    case Type::null: {
        bool isNull = false;
        return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
    }
    }
    return false;
}

// The texts of one line as simdjson unescaped them, by their place in kFields; they stay valid
// until the parser reads the next line.
using Texts = std::array<std::optional<std::string_view>, std::size(kFields)>;

// Puts the line's texts into their fields. They share one allocation: a record is made of a few
// short texts that live and die together in the report, and one block for all of them costs a
// third of the allocations and less memory than one for each.
void keepTexts(const Texts &texts, ReportLine &line)
{
    qsizetype units = 0;
    for (const std::optional<std::string_view> &text : texts) {
        if (text && !text->empty())
            units += static_cast<qsizetype>(text->size()) + 1; // each followed by its terminating null
    }
    QTypedArrayData<char16_t> *block = nullptr;
    char16_t *at = nullptr;
    if (units > 0)
        std::tie(block, at) = QTypedArrayData<char16_t>::allocate(units);
    // simdjson has checked the UTF-8; the decoder keeps no state between texts and leaves a byte
    // order mark to the caller.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    bool blockTaken = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        std::optional<QString> &target = line.*kFields[i].text;
        std::string_view text = *texts[i];
        if (text.empty()) {
            target = utf8(text);
            continue;
        }
        // A leading byte order mark is dropped, as everywhere else UTF-8 is read.
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        char16_t *end = reinterpret_cast<char16_t *>(decoder.appendToBuffer(reinterpret_cast<QChar *>(at), text));
        *end = u'\0';
        // Each text holds its own reference to the block, the first the one allocate() gave.
        if (blockTaken)
            block->ref();
        blockTaken = true;
        target = QString(QStringPrivate(block, at, end - at));
        at = end + 1;
    }
}

// The record's rules: "t" is a text (null leaves the line without a type), the texts are texts
// or null, the access flag is a truth value or null; other keys may hold anything. A key given
// twice keeps its last value.
bool readField(const Field &field, Value value, ReportLine &line, Texts &texts, bool &hasType)
{
    Type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    bool isNull = false;
    if (type == Type::null && (value.is_null().get(isNull) != simdjson::SUCCESS || !isNull))
        return false;
    switch (field.kind) {
    case Kind::Type: {
        hasType = type == Type::string;
        if (!hasType)
            return isNull;
        std::string_view name;
        if (value.get_string().get(name) != simdjson::SUCCESS)
            return false;
        const QString *shared = RecordTypes::shared(name);
        line.t = shared ? *shared : utf8(name);
        return true;
    }
    case Kind::Text: {
        std::optional<std::string_view> &target = texts[static_cast<size_t>(&field - kFields)];
        std::string_view text;
        if (isNull)
            target.reset();
        else if (type == Type::string && value.get_string().get(text) == simdjson::SUCCESS)
            target = text;
        else
            return false;
        return true;
    }
    case Kind::Access: {
        bool truth = false;
        if (isNull)
            line.needFullDiskAccess.reset();
        else if (type == Type::boolean && value.get_bool().get(truth) == simdjson::SUCCESS)
            line.needFullDiskAccess = truth;
        else
            return false;
        return true;
    }
    }
    return false;
}

std::optional<ReportLine> read(QByteArrayView bytes, bool &notUtf8)
{
    Reader &r = reader();
    const size_t size = static_cast<size_t>(bytes.size());
    r.padded.resize(size + simdjson::SIMDJSON_PADDING);
    std::memcpy(r.padded.data(), bytes.data(), size);
    simdjson::ondemand::document document;
    const simdjson::error_code error = r.parser.iterate(r.padded.data(), size, r.padded.size()).get(document);
    notUtf8 = error == simdjson::UTF8_ERROR;
    if (error != simdjson::SUCCESS)
        return std::nullopt;
    // The object must be all the line holds: its closing brace is the last token.
    std::string_view whole;
    if (document.raw_json().get(whole) != simdjson::SUCCESS || whole.data() + whole.size() != r.padded.data() + size)
        return std::nullopt;
    document.rewind();
    simdjson::ondemand::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    ReportLine line;
    Texts texts;
    bool hasType = false;
    for (auto member : object) {
        simdjson::ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return std::nullopt;
        const Field *known = knownField(key);
        if (known ? !readField(*known, field.value(), line, texts, hasType) : !check(field.value(), 1))
            return std::nullopt;
    }
    if (!hasType)
        return std::nullopt;
    keepTexts(texts, line);
    return line;
}

} // namespace

std::optional<ReportLine> ReportLine::decode(QByteArrayView bytes)
{
    bool notUtf8 = false;
    std::optional<ReportLine> line = read(bytes, notUtf8);
    if (notUtf8) // bytes that are not UTF-8 read as U+FFFD, as they do everywhere else text is read
        return read(QString::fromUtf8(bytes).toUtf8(), notUtf8);
    return line;
}
