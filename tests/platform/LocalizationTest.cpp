/*
 * Checks which translation the application picks from the user's preferred languages and the
 * installed translations, falling back to English.
 */
#include "platform/Localization.h"

#include <gtest/gtest.h>

namespace {

TEST(Localization, TheFirstPreferredLanguageWithATranslationWinsElseEnglish)
{
    const struct
    {
        QStringList preferred;
        QStringList installed;
        const char *chosen;
    } cases[] = {
        {{QStringLiteral("de-DE"), QStringLiteral("en-US")}, {}, "en"},
        {{QStringLiteral("de-DE")}, {}, "en"},
        {{}, {QStringLiteral("de")}, "en"},
        {{QStringLiteral("de-DE")}, {QStringLiteral("de")}, "de"},
        {{QStringLiteral("pt-BR"), QStringLiteral("de")}, {QStringLiteral("de")}, "de"},
        {{QStringLiteral("pt_BR")}, {QStringLiteral("pt-PT"), QStringLiteral("pt-BR")}, "pt-BR"},
        {{QStringLiteral("pt-AO")}, {QStringLiteral("pt-BR")}, "en"},
        {{QStringLiteral("en-GB"), QStringLiteral("de")}, {QStringLiteral("de")}, "en"},
    };
    // English wins whenever it comes first, as en-GB does ahead of an installed de. A region must
    // match exactly, so pt-AO doesn't take pt-BR, yet pt_BR still matches pt-BR despite its
    // underscore.
    for (const auto &c : cases) {
        EXPECT_EQ(Localization::choose(c.preferred, c.installed), QString::fromLatin1(c.chosen))
            << c.preferred.join(u',').toStdString() << " / " << c.installed.join(u',').toStdString();
    }
}

} // namespace
