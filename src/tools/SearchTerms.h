#pragma once

#include <QString>
#include <QStringList>

// The terms a word search uses for what the user typed: pieces between commas and line breaks,
// kept to ASCII letters, digits, blanks, "." and "-", trimmed, lower-cased, at least two
// characters, each once, in the order typed. A term can never be read as a script option's
// value separator, since no comma survives.
namespace SearchTerms {

QStringList from(const QString &text);

} // namespace SearchTerms
