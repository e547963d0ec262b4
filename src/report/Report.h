#pragma once

#include "report/ReportItem.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One decoded line of the audit script's output. Every field but `t` may be absent.
struct ReportLine
{
    QString t;
    std::optional<QString> title;
    std::optional<QString> label;
    std::optional<QString> value;
    std::optional<QString> status;
    std::optional<QString> text;
    std::optional<QString> url;
    std::optional<QString> path;
    std::optional<QString> dir;
    std::optional<QString> count;
    std::optional<QString> date;
    std::optional<QString> macos;
    std::optional<QString> user;
    std::optional<bool> needFullDiskAccess;

    // One JSON object from the bytes of one line (UTF-8, no line break); nothing when it does not decode.
    static std::optional<ReportLine> decode(QByteArrayView bytes);
};
// The report's types are moved as their bytes (nothing in them points into itself), so lists of
// them grow by reallocating in place rather than by moving every element.
Q_DECLARE_TYPEINFO(ReportLine, Q_RELOCATABLE_TYPE);

enum class FindingStatus { found, missing, blocked };

// "found", "missing" or "blocked"; any other word gives found.
FindingStatus findingStatus(const QString &word);
QString rawValue(FindingStatus status);

struct ReportMeta
{
    QString date;
    QString macOS;
    QString user;
};

struct Finding
{
    QUuid id;
    QString label;
    QString value;
    FindingStatus status = FindingStatus::found;
    std::optional<QString> path;
    std::optional<QString> folder;
    std::optional<QString> about;
    std::optional<QUrl> url;
    QList<ReportItem> items;
};
Q_DECLARE_TYPEINFO(Finding, Q_RELOCATABLE_TYPE);

struct ReportSection
{
    QString title;
    std::optional<QString> about;
    std::optional<QUrl> url;
    QList<Finding> findings;
    QStringList notes;
    QStringList flags;

    const QString &id() const { return title; }
    qsizetype foundCount() const;
    qsizetype blockedCount() const;
};
Q_DECLARE_TYPEINFO(ReportSection, Q_RELOCATABLE_TYPE);

// The key that recognises one finding across two reports: section title, U+001F, label.
QString findingKey(const QString &sectionTitle, const QString &label);

// Folds the records of one run into the report. Copies of `sections` may be handed out after any
// record: a record costs the same however often that happens.
class ReportBuilder
{
public:
    void apply(const ReportLine &line);

    QList<ReportSection> sections;
    std::optional<ReportMeta> meta;
    bool needsFullDiskAccess = false;

private:
    friend struct ReportBuilderAccess;

    // The items' texts, a few blocks for the whole report.
    Utf8Arena m_itemTexts;
    // The sections as an earlier copy of them was handed out. Once its holder lets that copy go,
    // it is brought up to date and folded into instead of copying the list just handed out.
    QList<ReportSection> m_spare;
};
