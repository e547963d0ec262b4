#include "platform/Text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Qt writes the count over every "%n" of a text it translates with a count, with no way to escape
// it; a source that carries such a sequence as data is looked up without one.
bool qtWouldRewrite(const QString &source)
{
    static const QRegularExpression percentN(QStringLiteral("%L?n"));
    return source.contains(percentN);
}

QString argText(const Text::Arg &arg)
{
    if (const auto *text = std::get_if<QString>(&arg))
        return *text;
    return QLocale().toString(std::get<qint64>(arg));
}

struct Placeholder
{
    qsizetype length = 0;  // characters from the "%" on; 0 when none starts there
    int position = 0;      // 1-based "N$" position, 0 when it takes the next argument
};

// Reads a placeholder starting at the "%" at `from`.
Placeholder placeholderAt(const QString &format, qsizetype from)
{
    qsizetype i = from + 1;
    int position = 0;
    qsizetype digits = i;
    while (digits < format.size() && format.at(digits).isDigit() && format.at(digits).unicode() < 128)
        ++digits;
    if (digits > i && digits < format.size() && format.at(digits) == u'$') {
        bool ok = false;
        position = QStringView(format).sliced(i, digits - i).toInt(&ok);
        if (!ok || position < 1)
            return {};
        i = digits + 1;
    }
    const QStringView rest = QStringView(format).sliced(i);
    if (rest.startsWith(u'@'))
        return {i + 1 - from, position};
    if (rest.startsWith(u"lld"))
        return {i + 3 - from, position};
    return {};
}

} // namespace

namespace Text {

QString tr(const char *source, const char *comment, int n)
{
    return translate(defaultContext, QString::fromUtf8(source), comment, n);
}

QString translate(const char *context, const QString &source, const char *comment, int n)
{
    if (n >= 0 && qtWouldRewrite(source))
        n = -1;
    return QCoreApplication::translate(context, source.toUtf8().constData(), comment, n);
}

QString fill(const QString &format, const QList<Arg> &args)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype percent = format.indexOf(u'%', i);
        if (percent < 0) {
            result += QStringView(format).sliced(i);
            break;
        }
        result += QStringView(format).sliced(i, percent - i);
        if (percent + 1 < format.size() && format.at(percent + 1) == u'%') {
            result += u'%';
            i = percent + 2;
            continue;
        }
        const Placeholder placeholder = placeholderAt(format, percent);
        const qsizetype index = placeholder.position > 0 ? placeholder.position - 1 : next;
        if (placeholder.length == 0 || index >= args.size()) {
            result += u'%';
            i = percent + 1;
            continue;
        }
        if (placeholder.position == 0)
            ++next;
        result += argText(args.at(index));
        i = percent + placeholder.length;
    }
    return result;
}

QString conjunction(const QStringList &names)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    return locale.createSeparatedList(names);
}

} // namespace Text
