#pragma once

#include "report/Utf8Arena.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// One detail of a finding; nothing of it changes after it is made. A report holds hundreds of
// thousands of them, so their texts are kept as UTF-8, one after another in one array (shared
// with other items' when an arena is given), and become strings when read.
class ReportItem
{
public:
    ReportItem() = default;
    ReportItem(QUuid id, QStringView count, QStringView text, std::optional<QStringView> path = std::nullopt,
               Utf8Arena *arena = nullptr);

    QUuid id() const { return m_id; }
    QString count() const;
    QString text() const;
    std::optional<QString> path() const;
    bool hasPath() const { return m_hasPath; }

    friend bool operator==(const ReportItem &, const ReportItem &) = default;

private:
    QUuid m_id;
    QByteArray m_texts;
    quint32 m_countEnd = 0;
    quint32 m_textEnd : 31 = 0;
    quint32 m_hasPath : 1 = 0;
};
Q_DECLARE_TYPEINFO(ReportItem, Q_RELOCATABLE_TYPE);
