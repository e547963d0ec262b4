#include "report/ReportItem.h"

#include <QStringDecoder>

#include <array>

namespace {

QString fromUtf8(const char *bytes, qsizetype size)
{
    // An empty text reads as the null string the line reader gives for it.
    if (size == 0)
        return QString();
    // A byte order mark the text holds is a character of it: QString::fromUtf8 would drop one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, size));
}

} // namespace

ReportItem::ReportItem(QUuid id, QStringView count, QStringView text, std::optional<QStringView> path,
                       Utf8Arena *arena)
    : m_id(id)
    , m_hasPath(path.has_value())
{
    const std::array<QStringView, 3> texts = {count, text, path.value_or(QStringView())};
    std::array<qsizetype, 3> ends{};
    m_texts = arena ? arena->keep(texts, ends) : Utf8Arena::single(texts, ends);
    // A line of the script's output never comes near 2 GiB.
    Q_ASSERT(ends[2] < (qsizetype(1) << 31));
    m_countEnd = static_cast<quint32>(ends[0]);
    m_textEnd = static_cast<quint32>(ends[1]) & 0x7FFFFFFFu;
}

QString ReportItem::count() const
{
    return fromUtf8(m_texts.constData(), m_countEnd);
}

QString ReportItem::text() const
{
    return fromUtf8(m_texts.constData() + m_countEnd, m_textEnd - m_countEnd);
}

std::optional<QString> ReportItem::path() const
{
    if (!m_hasPath)
        return std::nullopt;
    return fromUtf8(m_texts.constData() + m_textEnd, m_texts.size() - m_textEnd);
}
