/*
 * Shared data for the export tests. report() replays each decodable line of the golden JSONL file
 * into a ReportBuilder, and cleanup() returns a fixed CleanupRecord with two changes, one of whose
 * labels needs HTML escaping, plus a space summary.
 */
#pragma once

#include "audit/CleanupRecord.h"
#include "report/Report.h"

#include <QFile>
#include <QString>
#include <QTimeZone>

// The report the export tests share, read from golden/report.jsonl, and a clean-up record for it.
namespace ReportFixture {

inline QString path(const QString &name)
{
    return QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/audit/golden/") + name;
}

inline ReportBuilder report()
{
    ReportBuilder builder;
    QFile file(path(QStringLiteral("report.jsonl")));
    // A file that cannot be opened yields an empty builder, and lines that fail to decode, such as
    // the empty piece after the last newline, are skipped.
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (std::optional<ReportLine> record = ReportLine::decode(line))
                builder.apply(*record);
        }
    }
    return builder;
}

inline CleanupRecord cleanup()
{
    using namespace Qt::StringLiterals;
    return CleanupRecord{
        QDateTime(QDate(2025, 3, 14), QTime(9, 20), QTimeZone::utc()),
        {u"Safari history"_s},
        {u"Chrome cookies: Chrome is open"_s},
        {{u"Browser history"_s, u"Safari history"_s, u"4,000 visits"_s, u"1,204 visits"_s},
         {u"Browser history"_s, u"Cookies & <caches>"_s, u"12 MB"_s, u"gone"_s}},
        CleanupSpace{1'000'000'000, 1'500'000'000, 250'000'000},
    };
}

} // namespace ReportFixture
