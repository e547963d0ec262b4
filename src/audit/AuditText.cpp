/*
 * Shows the audit script's English phrases in the interface language by turning each into a lookup
 * key whose numbers, dates and names become placeholders, looking that key up in the "Audit"
 * context and filling the placeholders with locale-written values. text, label and value all go
 * through cached, which hands the input straight back in English and otherwise keeps results in
 * one mutex-guarded hash shared by every thread. Labels are matched by labelKey against a fixed
 * series of patterns, while values are split by valueSegments and each part is either written
 * directly by formatted or keyed by segmentKey. resolve does the lookup and the filling. The
 * English decision is made on first use and kept in an atomic, and resetForTesting clears it along
 * with the hash.
 */
#include "audit/AuditText.h"

#include "platform/ByteCount.h"
#include "platform/DateStyle.h"
#include "platform/Localization.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Compiled at once, so that threads only ever read it.
QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression expression(pattern);
    expression.optimize();
    return expression;
}

// The pattern must match the whole string, so "[0-9][0-9,]*" accepts "1,234" but rejects "12
// files".
QRegularExpression whole(const char *pattern)
{
    return compiled(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
}

using AuditText::abbreviatedDate;

// texts is keyed by a kind letter plus the input. english is 1 for English, 0 for any other
// language, and -1 until isEnglish decides.
struct Cache
{
    QMutex lock;
    QHash<QString, QString> texts;
    std::atomic<int> english{-1};  // -1 until decided
};

// A function-local static, so it is built on the first call, and C++ makes that first construction
// thread-safe.
Cache &cache()
{
    static Cache instance;
    return instance;
}

// The C locale counts as English, as does any interface language whose code starts with "en", such
// as "en_GB".
bool decideEnglish()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return true;
    return Localization::interfaceLanguage().startsWith(u"en");
}

// Script text that becomes part of a format: a "%" in it stays a percent sign.
QString literal(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'%', QStringLiteral("%%"));
}

// Digits with their grouping commas removed, as a 64-bit integer.
std::optional<qint64> integer(const QString &digits)
{
    bool ok = false;
    // Grouping commas go before parsing, so "1,234" gives 1234; an empty or overflowing string
    // makes ok false and yields nothing.
    const qint64 number = QString(digits).remove(u',').toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<QString> number(const QString &text)
{
    static const QRegularExpression digits = whole("[0-9][0-9,]*");
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const std::optional<qint64> value = integer(text);
    // The value is written again with the locale's grouping, so "1234" comes out as "1.234" under
    // a German locale.
    return value ? std::optional(QLocale().toString(*value)) : std::nullopt;
}

std::optional<QString> date(const QString &text)
{
    static const QRegularExpression pattern = whole("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern checks only the shape; QDate rejects impossible days, so "2024-02-30" yields
    // nothing.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional(DateStyle::abbreviatedDate(day)) : std::nullopt;
}

std::optional<QString> dateTime(const QString &text)
{
    // The length picks the format: "2024-03-01 09:15" has 16 characters and is read without
    // seconds, while "2024-03-01 09:15:30" has 19.
    const QString format = text.size() < 17 ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime moment = QDateTime::fromString(text, format);
    if (!moment.isValid())
        return std::nullopt;
    return DateStyle::abbreviatedWithTime(moment);
}

// A part that is wholly a size, number, date and time, or date, written for the locale.
std::optional<QString> formatted(const QString &part)
{
    static const QRegularExpression size = whole("[0-9]+(\\.[0-9]+)?[BKMGTP]i?B?");
    static const QRegularExpression digits = whole("[0-9][0-9,]*");
    static const QRegularExpression moment = whole("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}(?::[0-9]{2})?");
    // A size needs a unit letter, so plain digits such as "123" fall through to the number check.
    // A size whose bytes are out of range matches nothing below and yields no value.
    if (size.match(part).hasMatch()) {
        if (const std::optional<qint64> count = AuditText::bytes(part))
            return ByteCount::format(*count);
    }
    if (digits.match(part).hasMatch()) {
        if (const std::optional<QString> shown = number(part))
            return shown;
    }
    if (moment.match(part).hasMatch())
        return dateTime(part);
    return date(part);
}

// Plural rules read the last digits; Qt takes the count as an int.
int pluralCount(qint64 count)
{
    // A count above the int range keeps its last nine digits and is lifted above a billion so the
    // plural form still sees them: 3,000,000,005 becomes 5 + 1,000,000,000 = 1,000,000,005, which
    // fits an int.
    if (count <= std::numeric_limits<int>::max())
        return static_cast<int>(count);
    return static_cast<int>(count % 1'000'000'000) + 1'000'000'000;
}

QString cached(QChar kind, const QString &input, QString (*compute)(const QString &))
{
    // Empty input and English need no lookup, so nothing is stored for them.
    if (input.isEmpty() || AuditText::isEnglish())
        return input;
    Cache &shared = cache();
    // The kind letter keeps the same string used as a label and as a value in separate entries.
    const QString key = kind + input;
    {
        const QMutexLocker locker(&shared.lock);
        const auto found = shared.texts.constFind(key);
        if (found != shared.texts.constEnd())
            return *found;
    }
    // The computation runs outside the lock so that other threads are not held up. Two threads may
    // compute the same key, and the later insert simply replaces the entry.
    const QString result = compute(input);
    const QMutexLocker locker(&shared.lock);
    shared.texts.insert(key, result);
    return result;
}

} // namespace

namespace AuditText {

QString abbreviatedDate(const QDate &date)
{
    // Removes "dddd" with an optional Latin or Arabic comma and the spaces after it, or with the
    // spaces before it. For example "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy", and then "MMM d,
    // yyyy".
    static const QRegularExpression weekday = compiled(QStringLiteral("dddd[,،]?\\s*|\\s*dddd"));
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, format);
}

bool isEnglish()
{
    std::atomic<int> &english = cache().english;
    // There is no lock here: a thread that still sees -1 runs the check itself and stores its
    // answer.
    int decided = english.load();
    if (decided < 0) {
        decided = decideEnglish() ? 1 : 0;
        english.store(decided);
    }
    return decided == 1;
}

QString text(const QString &text)
{
    return cached(u't', text, [](const QString &input) { return resolve({input, {}, std::nullopt}); });
}

QString label(const QString &label)
{
    return cached(u'l', label, [](const QString &input) { return resolve(labelKey(input)); });
}

QString value(const QString &value)
{
    return cached(u'v', value, [](const QString &input) {
        const QString separator =
            Text::tr(", ", "Stands between the parts of a short list, such as two counts. Japanese uses 、");
        QStringList parts;
        // A part that is wholly a figure is written for the locale, and any other part is looked
        // up through its key.
        for (const QString &part : valueSegments(input))
            parts.append(formatted(part).value_or(resolve(segmentKey(part))));
        return parts.join(separator);
    });
}

Key labelKey(const QString &label)
{
    static const QRegularExpression parenthesised = whole("([^()]+?) \\((.+)\\) ([a-z][a-z -]*)");
    static const QRegularExpression forgetCount = whole("Forget ([0-9][0-9,]*) (.+)");
    static const QRegularExpression verb = whole("(Remove|Forget) (.+)");
    static const QRegularExpression browser = whole("(Zen|LibreWolf|Waterfox) history");
    static const QRegularExpression named = whole("([^:]+): (.+)");

    // The order of the checks matters. For example "Forget 1,200 logins" must reach forgetCount,
    // which gives "Forget %lld logins" with count 1200, before verb would give "Forget %@". A
    // parenthesised label such as "Name (detail) cookies" gives "%1$@ (%2$@) cookies". Its
    // trailing words need no escaping because they hold only lowercase letters, spaces and
    // hyphens.
    if (const auto m = parenthesised.match(label); m.hasMatch())
        return {QStringLiteral("%1$@ (%2$@) ") + m.captured(3), {m.captured(1), m.captured(2)}, std::nullopt};
    if (const auto m = forgetCount.match(label); m.hasMatch())
        return {QStringLiteral("Forget %lld ") + literal(m.captured(2)), {}, integer(m.captured(1)).value_or(0)};
    if (const auto m = verb.match(label); m.hasMatch())
        return {m.captured(1) + QStringLiteral(" %@"), {m.captured(2)}, std::nullopt};
    if (const auto m = browser.match(label); m.hasMatch())
        return {QStringLiteral("%@ history"), {m.captured(1)}, std::nullopt};
    // For example "Downloads: old files" gives "%@: old files" with the argument "Downloads".
    if (const auto m = named.match(label); m.hasMatch())
        return {QStringLiteral("%@: ") + literal(m.captured(2)), {m.captured(1)}, std::nullopt};
    // No pattern matched, so the label itself is the key. resolve never fills a key that has no
    // arguments, so a "%" here needs no escaping.
    return {label, {}, std::nullopt};
}

QStringList valueSegments(const QString &value)
{
    QStringList parts;
    QString current;
    int depth = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        // A surrogate pair or a combining sequence is one character; neither holds "(", ")" or ",".
        const QChar c = value.at(i);
        // depth counts open parentheses, so "2 files (a, b), 3 MB" splits into "2 files (a, b)"
        // and "3 MB". A stray ")" clamps depth at 0, so later ", " still split the value.
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        if (depth == 0 && QStringView(value).sliced(i).startsWith(u", ")) {
            parts.append(current);
            current.clear();
            i += 2;
            continue;
        }
        current += c;
        ++i;
    }
    // The text after the last separator is always appended, so "" gives one empty part.
    parts.append(current);
    return parts;
}

Key segmentKey(const QString &segment)
{
    static const QRegularExpression counted = whole("([0-9][0-9,]*) ([A-Za-z][A-Za-z ()'-]*)");
    static const QRegularExpression range = whole("([0-9]{4}-[0-9]{2}-[0-9]{2}) to ([0-9]{4}-[0-9]{2}-[0-9]{2})");
    static const QRegularExpression figure = compiled(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9][0-9,]*"));

    // For example "12 files" gives "%lld files" with count 12, and "2024-01-01 to 2024-02-01"
    // gives "%@ to %@" with both dates as arguments.
    if (const auto m = counted.match(segment); m.hasMatch())
        return {QStringLiteral("%lld ") + m.captured(2), {}, integer(m.captured(1)).value_or(0)};
    if (const auto m = range.match(segment); m.hasMatch())
        return {QStringLiteral("%@ to %@"), {m.captured(1), m.captured(2)}, std::nullopt};

    Key key;
    qsizetype end = 0;
    // Any other segment has each date or number replaced by "%@", with the text between them
    // escaped. For example "used 2024-03-01 by 3 apps" gives "used %@ by %@ apps" with the
    // arguments "2024-03-01" and "3". The date comes first in the alternation so that a date is
    // not split into separate numbers.
    for (auto it = figure.globalMatch(segment); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        key.format += literal(segment.sliced(end, m.capturedStart() - end)) + QStringLiteral("%@");
        key.arguments.append(m.captured());
        end = m.capturedEnd();
    }
    if (key.arguments.isEmpty())
        return {segment, {}, std::nullopt};
    key.format += literal(segment.sliced(end));
    return key;
}

QString resolve(const Key &key)
{
    // A counted key gets the plural form chosen by its count, and that same count fills its
    // placeholder.
    if (key.count) {
        const QString found = Text::translate(context, key.format, nullptr, pluralCount(*key.count));
        return Text::fill(found, {*key.count});
    }
    const QString found = Text::translate(context, key.format);
    if (key.arguments.isEmpty())
        return found;
    QList<Text::Arg> arguments;
    for (const QString &argument : key.arguments)
        arguments.append(date(argument).value_or(number(argument).value_or(argument)));
    return Text::fill(found, arguments);
}

std::optional<qint64> bytes(const QString &size)
{
    static constexpr char16_t kUnits[] = u"BKMGTP";
    qsizetype run = 0;
    // Reads the leading digits and dots as the amount. For example "1.5G" gives 1.5, and G sits at
    // index 3, so the result is 1.5 × 1024³ = 1,610,612,736. A letter not in the unit list counts
    // as power 0. A string with no letter after the amount, or an amount such as "1.2.3", yields
    // nothing.
    while (run < size.size() && (size.at(run).isDigit() || size.at(run) == u'.'))
        ++run;
    bool ok = false;
    const double amount = size.first(run).toDouble(&ok);
    if (!ok || run == size.size())
        return std::nullopt;
    const qsizetype power = QStringView(kUnits).indexOf(size.at(run));
    const double result = std::trunc(amount * std::pow(1024.0, power < 0 ? 0.0 : static_cast<double>(power)));
    // A size past the 64-bit range has no byte count.
    if (!(result < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(result);
}

void resetForTesting()
{
    Cache &shared = cache();
    // Both resets happen under the lock, so no cached text from the old language survives a
    // concurrent insert.
    const QMutexLocker locker(&shared.lock);
    shared.texts.clear();
    shared.english.store(-1);
}

} // namespace AuditText
