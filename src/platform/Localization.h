#pragma once

#include <QString>
#include <QStringList>

// The interface language, chosen the way a Mac chooses an app's localization: the first of the
// user's preferred languages that the application has a translation for, English (the language
// the texts are written in) when there is none. Safe from any thread.
namespace Localization {

// The languages of the translations installed in the application, besides English, such as
// "de" or "pt-BR"; whoever installs a translation names its language here.
void setInstalled(const QStringList &languages);
QStringList installed();

// The pure choice: the first of `preferred` (the user's languages, in order) that `installed`
// has, by its full name or its language alone; "en" when none is.
QString choose(const QStringList &preferred, const QStringList &installed);

// The choice for the current locale's languages and the installed translations.
QString interfaceLanguage();

} // namespace Localization
