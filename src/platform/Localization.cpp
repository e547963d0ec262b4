/*
 * Keeps the installed-language list in one mutex-guarded static and picks the interface language
 * from it. choose goes through the preferred languages in order. For each one it first looks for
 * an exact match, ignoring case and '_' versus '-', then for a bare-language translation with the
 * same base. "en" leads the candidates and is the result when nothing matches.
 */
#include "platform/Localization.h"

#include <QLocale>
#include <QMutex>

namespace {

struct Installed
{
    QMutex lock;
    QStringList languages;
};

Installed &shared()
{
    // The function-local static is built on first use and shared by every caller.
    static Installed instance;
    return instance;
}

// "pt_BR" and "pt-BR" are one name.
QString normalised(const QString &language)
{
    return QString(language).replace(u'_', u'-').toLower();
}

QString base(const QString &language)
{
    return normalised(language).section(u'-', 0, 0);
}

} // namespace

namespace Localization {

void setInstalled(const QStringList &languages)
{
    Installed &state = shared();
    const QMutexLocker locker(&state.lock);
    state.languages = languages;
}

QStringList installed()
{
    Installed &state = shared();
    const QMutexLocker locker(&state.lock);
    return state.languages;
}

QString choose(const QStringList &preferred, const QStringList &installedLanguages)
{
    // "en" comes first, so a preferred "en-GB" matches it by base before any translation is tried.
    const QStringList available = QStringList{QStringLiteral("en")} + installedLanguages;
    for (const QString &language : preferred) {
        for (const QString &candidate : available) {
            if (normalised(candidate) == normalised(language))
                return candidate;
        }
        for (const QString &candidate : available) {
            // Only a bare candidate such as "pt" matches by base. With "pt-PT" preferred and only
            // "pt-BR" installed, the loop moves on to the next preferred language.
            if (base(candidate) == base(language) && !candidate.contains(u'-') && !candidate.contains(u'_'))
                return candidate;
        }
    }
    return available.constFirst();
}

QString interfaceLanguage()
{
    return choose(QLocale().uiLanguages(), installed());
}

} // namespace Localization
