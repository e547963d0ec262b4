#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// The program's own texts and the one way values go into them.
//
// Texts are looked up by their English wording through Qt's translation system; placeholders keep
// the form "%@" (text), "%lld" (integer), "%1$@" / "%2$@" (numbered, so a translation may reorder
// them) and "%%" (a percent sign). Only `fill` reads placeholders, and it reads them in the format
// alone: inserted values are never scanned again, so outside text cannot act as a format.
namespace Text {

// One value for a placeholder: a text, or an integer written in the current locale.
using Arg = std::variant<QString, qint64>;

inline constexpr char defaultContext[] = "Vellumark";

// Looks `source` up in the program's default context; `comment` is the translator comment (and
// tells apart texts with the same wording). `n` >= 0 picks a plural form.
QString tr(const char *source, const char *comment = nullptr, int n = -1);

// The same in another context, for a source that is not a literal (a table's key, for instance).
QString translate(const char *context, const QString &source, const char *comment = nullptr, int n = -1);

// Replaces the placeholders of `format` with `args`: "%@" and "%lld" take the next argument in
// order, "%N$@" and "%N$lld" the N-th, "%%" gives "%". A placeholder without an argument and any
// other "%" sequence stay as they are.
QString fill(const QString &format, const QList<Arg> &args);

// "A", "A and B", "A, B, and C": the names joined as the current locale writes a list with "and"
// (English where the locale names no language).
QString conjunction(const QStringList &names);

} // namespace Text
