/*
 * Checks build outputs the app bundle relies on: the generated Info.plist's keys, a heading on the
 * checks page for each catalogue section, and each size from the icon-set tool. Paths come from
 * build-time macros for the binary and source directories.
 */
#include "platform/PropertyList.h"
#include "fixtures/WaitFor.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value; a
    // failed open returns empty text, so the caller's checks fail too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The Mac bundle's Info.plist is made at configure time on every system.
TEST(Bundle, InfoPlistCarriesTheIdentityAndTheProjectsVersion)
{
    const std::optional<QVariantMap> info = PropertyList::readDictionary(QStringLiteral(VELLUMARK_BINARY_DIR "/Info.plist"));
    ASSERT_TRUE(info);
    const QList<std::pair<QString, QString>> expected = {
        {u"CFBundleIdentifier"_s, u"com.pellowin.vellumark"_s},
        {u"CFBundleName"_s, u"Vellumark"_s},
        {u"CFBundleExecutable"_s, u"Vellumark"_s},
        {u"CFBundlePackageType"_s, u"APPL"_s},
        {u"CFBundleShortVersionString"_s, QStringLiteral(VELLUMARK_PROJECT_VERSION)},
        {u"CFBundleVersion"_s, QStringLiteral(VELLUMARK_PROJECT_BUILD)},
        {u"LSMinimumSystemVersion"_s, u"14.0"_s},
        {u"CFBundleIconFile"_s, u"Vellumark.icns"_s},
    };
    // A missing key reads as an empty string and fails with the key's name in the message.
    for (const auto &[key, value] : expected)
        EXPECT_EQ(info->value(key).toString(), value) << key.toStdString();
    // Keeps an empty version macro from passing against an empty plist value.
    EXPECT_FALSE(QStringLiteral(VELLUMARK_PROJECT_VERSION).isEmpty());
}

TEST(Bundle, ChecksPageNamesEverySectionOfTheCatalogue)
{
    const QString catalogue = readText(QStringLiteral(VELLUMARK_SOURCE_DIR "/src/cleanup/Catalogue.cpp"));
    const QString page = readText(QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/checks.html"));
    // A section title is written in its row, or named by a constant of the catalogue's rows.
    const QString constants = readText(QStringLiteral(VELLUMARK_SOURCE_DIR "/src/cleanup/CatalogueRow.h"));
    QStringList titles;
    // Matches a row start such as {Match::Kind, "Title", Rows:: or {Match::Kind, kName, Rows::,
    // capturing the literal in group 1 or the identifier in group 2.
    const QRegularExpression row(uR"re(\{Match::\w+, (?:"([^"]+)"|(\w+)), Rows::)re"_s);
    for (auto match = row.globalMatch(catalogue); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.hasCaptured(1)) {
            titles.append(found.captured(1));
            continue;
        }
        // An identifier is resolved to its string in CatalogueRow.h; a name with no such constant
        // stops the test.
        const QRegularExpression named(u"constexpr char "_s + found.captured(2) + uR"re(\[\] = "([^"]+)";)re"_s);
        const QRegularExpressionMatch value = named.match(constants);
        ASSERT_TRUE(value.hasMatch()) << found.captured(2).toStdString();
        titles.append(value.captured(1));
    }
    // A floor that catches the pattern silently matching nothing after a change in the catalogue's
    // format.
    ASSERT_GE(titles.size(), 30);
    for (const QString &title : titles)
        EXPECT_TRUE(page.contains(u"<h3>"_s + title.toHtmlEscaped() + u"</h3>"_s)) << title.toStdString();
    // Light and dark.
    EXPECT_TRUE(page.contains(u"prefers-color-scheme: dark"_s));
}

TEST(Bundle, IconSetHasEverySizeTheIconNeeds)
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(VELLUMARK_BINARY_DIR "/bin/vellumark_iconset"), {dir.filePath(u"Vellumark.iconset"_s)});
    ASSERT_TRUE(tool.waitForFinished(waitCapMs));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const int points : {16, 32, 128, 256, 512}) {
        for (const int scale : {1, 2}) {
            const QString name = scale == 1 ? u"icon_%1x%1.png"_s.arg(points) : u"icon_%1x%1@2x.png"_s.arg(points);
            const QImage image(dir.filePath(u"Vellumark.iconset/"_s + name));
            EXPECT_EQ(image.size(), QSize(points * scale, points * scale)) << name.toStdString();
            // Drawn in the middle, clear at the corner.
            if (!image.isNull()) {
                // The centre must be nearly opaque and the corner fully transparent.
                EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 200) << name.toStdString();
                EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name.toStdString();
            }
        }
    }
}

} // namespace
