#include "report/Utf8Arena.h"

#include <QStringEncoder>

#include <utility>

namespace {

constexpr qsizetype kBlockBytes = 64 * 1024;
// Texts larger than this take an array of their own, so a block wastes little at its end.
constexpr qsizetype kLargestShared = kBlockBytes / 16;

// Room enough for `texts` as UTF-8 and the null after them: at most three bytes a UTF-16 unit.
qsizetype roomFor(std::span<const QStringView> texts)
{
    qsizetype units = 0;
    for (QStringView text : texts)
        units += text.size();
    return units * 3 + 1;
}

// Writes `texts` at `out` and the null after them; returns their length.
qsizetype write(char *out, std::span<const QStringView> texts, std::span<qsizetype> ends)
{
    // No state between texts: each is whole, and a byte order mark in one is a character of it.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *at = out;
    for (size_t i = 0; i < texts.size(); ++i) {
        at = encoder.appendToBuffer(at, texts[i]);
        ends[i] = at - out;
    }
    *at = '\0';
    return at - out;
}

} // namespace

Utf8Arena::Utf8Arena(Utf8Arena &&other) noexcept
    : m_block(std::exchange(other.m_block, {}))
    , m_used(std::exchange(other.m_used, 0))
{
}

Utf8Arena &Utf8Arena::operator=(Utf8Arena &&other) noexcept
{
    m_block = std::exchange(other.m_block, {});
    m_used = std::exchange(other.m_used, 0);
    return *this;
}

QByteArray Utf8Arena::keep(std::span<const QStringView> texts, std::span<qsizetype> ends)
{
    const qsizetype room = roomFor(texts);
    if (room > kLargestShared)
        return single(texts, ends);
    if (!m_block.d_ptr() || m_block.constAllocatedCapacity() - m_used < room) {
        auto [header, data] = QTypedArrayData<char>::allocate(kBlockBytes);
        m_block = QByteArray::DataPointer(header, data);
        m_used = 0;
    }
    char *start = m_block.data() + m_used;
    const qsizetype length = write(start, texts, ends);
    m_used += length + 1;
    // The text's own reference to the block; the arena keeps the one allocate() gave.
    m_block.ref();
    return QByteArray(QByteArray::DataPointer(m_block.d_ptr(), start, length));
}

QByteArray Utf8Arena::single(std::span<const QStringView> texts, std::span<qsizetype> ends)
{
    QByteArray bytes(roomFor(texts), Qt::Uninitialized);
    bytes.truncate(write(bytes.data(), texts, ends));
    bytes.squeeze();
    return bytes;
}
