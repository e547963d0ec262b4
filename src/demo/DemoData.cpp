/*
 * Loads the recorded demo audit and supplies the fixed Wi-Fi table demo mode shows. load() takes
 * the resource path when Resources finds one and the source-tree copy otherwise. The file is read
 * whole, decoded strictly as UTF-8 and split into lines, and each line becomes a ReportLine. Any
 * read or decode failure gives empty text and so no lines.
 */
#include "demo/DemoData.h"

#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The resource as it sits in the source tree, for a build whose resources were not copied.
QString sourceTreeReport()
{
    return QStringLiteral(VELLUMARK_SOURCE_RESOURCES "/demo-report.jsonl");
}

QString readText(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not UTF-8 make the whole file unusable.
    if (utf8.hasError())
        return {};
    return text;
}

} // namespace

DemoData DemoData::load()
{
    const std::optional<QString> resource = Resources::path(QStringLiteral("demo-report.jsonl"));
    // The source-tree path is built even when the resource is found, but it is used only as the
    // fallback.
    return load(resource.value_or(sourceTreeReport()));
}

DemoData DemoData::load(const QString &file)
{
    DemoData data;
    const QString text = readText(file);
    // SkipEmptyParts drops blank lines and the piece after a trailing newline; empty text yields
    // no pieces at all.
    for (const QStringView piece : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        // A line that does not decode is left out without a word.
        if (std::optional<ReportLine> line = ReportLine::decode(piece.toUtf8()))
            data.lines.append(std::move(*line));
    }
    return data;
}

QDateTime DemoData::day(int year, int month, int day)
{
    const QDateTime noon(QDate(year, month, day), QTime(12, 0), Qt::LocalTime);
    // A date that does not exist, such as day 30 of month 2, makes QDate invalid and so the
    // QDateTime too, which gives the current time instead.
    return noon.isValid() ? noon : QDateTime::currentDateTime();
}

const QHash<QString, QDateTime> &DemoData::wifiLastJoined()
{
    // A function-local static, built on the first call and then shared by every caller.
    static const QHash<QString, QDateTime> table = {
        {QStringLiteral("Home"), day(2026, 10, 13)},
        {QStringLiteral("Office Guest"), day(2026, 10, 9)},
        {QString::fromUtf8("Caf\xc3\xa9 Lumen"), day(2026, 8, 21)},
        {QStringLiteral("Hotel Marina"), day(2025, 7, 14)},
        {QStringLiteral("Airport Free WiFi"), day(2025, 3, 2)},
        {QStringLiteral("Library Public"), day(2024, 11, 6)},
        {QStringLiteral("Train WiFi"), day(2024, 6, 18)},
        {QStringLiteral("Conference 2024"), day(2024, 4, 25)},
        {QStringLiteral("Studio 5G"), day(2026, 9, 30)},
        {QStringLiteral("Gym Members"), day(2023, 12, 1)},
    };
    return table;
}
