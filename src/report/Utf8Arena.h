#pragma once

#include <QByteArray>
#include <QStringView>

#include <span>

// Keeps many short texts as UTF-8 in a few large blocks instead of one allocation each. A text
// handed out holds a reference to its block, so a block lives as long as the last text in it and
// copies cost nothing; the arena only ever writes past what it has handed out.
class Utf8Arena
{
public:
    Utf8Arena() = default;
    // Two arenas writing past the end of one block would write over each other's texts.
    Utf8Arena(const Utf8Arena &) = delete;
    Utf8Arena &operator=(const Utf8Arena &) = delete;
    // The arena moved from starts a block of its own.
    Utf8Arena(Utf8Arena &&other) noexcept;
    Utf8Arena &operator=(Utf8Arena &&other) noexcept;

    // `texts` as UTF-8, one after another and followed by a null, in one array; `ends[i]` receives
    // where text i ends in it. Long texts get an array of their own.
    QByteArray keep(std::span<const QStringView> texts, std::span<qsizetype> ends);

    // The same in an array of its own, for texts made one at a time.
    static QByteArray single(std::span<const QStringView> texts, std::span<qsizetype> ends);

private:
    QByteArray::DataPointer m_block;
    qsizetype m_used = 0;
};
