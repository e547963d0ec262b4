/*
 * Walks the text by code point, ending a piece at each breaking character, dropping characters
 * that are not kept, and passing each finished piece to take.
 */
#include "tools/SearchTerms.h"

namespace SearchTerms {

namespace {

bool breaksPiece(char32_t c)
{
    // Comma, LF through CR, NEL, and the Unicode line and paragraph separators.
    return c == U',' || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool kept(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' '
        || c == U'.' || c == U'-';
}

void take(QString piece, QStringList &terms)
{
    piece = piece.trimmed().toLower();
    if (piece.size() >= 2 && !terms.contains(piece))
        terms.append(piece);
}

} // namespace

QStringList from(const QString &text)
{
    QStringList terms;
    QString piece;
    for (const char32_t c : text.toUcs4()) {
        if (breaksPiece(c)) {
            take(std::exchange(piece, {}), terms);
        } else if (kept(c)) {
            // Every kept character is ASCII, so one UTF-16 unit holds it.
            piece.append(QChar(static_cast<char16_t>(c)));
        }
    }
    // The last piece has no break after it.
    take(piece, terms);
    return terms;
}

} // namespace SearchTerms
