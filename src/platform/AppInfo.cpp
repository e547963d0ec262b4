/*
 * Gathers the application's addresses, version texts and location. Site pages are derived from the
 * build's website address by sitePage. The fixed addresses and the translated tagline are built on
 * first use and kept in function statics. The bundle is derived from the executable's folder, and
 * applicationPath falls back to that folder when there is no bundle.
 */
#include "platform/AppInfo.h"

#include "platform/Resources.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An empty build setting counts as not given.
QString orFallback(const char *value, const char *fallback)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

namespace AppInfo {

QString tagline()
{
    // Translated on first call only, with whatever translator is installed at that moment.
    static const QString text = Text::tr("Clear the traces other cleaners miss");
    return text;
}

QUrl website()
{
    static const QUrl url(QString::fromUtf8(VELLUMARK_WEBSITE));
    return url;
}

QUrl sitePage(QStringView component, const QUrl &site)
{
    QUrl url = site;
    QString path = url.path();
    // Without this "/", the component would replace the last path segment. A site path of "/app"
    // gives "/app/privacy/", and an empty path gives "/privacy/".
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    url.setPath(path + component.toString());
    return url;
}

QUrl privacyPolicy()
{
    return sitePage(u"privacy/");
}

QUrl terms()
{
    return sitePage(u"terms/");
}

QUrl support()
{
    return sitePage(u"support/");
}

QUrl faq()
{
    return sitePage(u"faq/");
}

QUrl checksPage()
{
    return sitePage(u"checks/");
}

QUrl news()
{
    // Resolved, not appended: appending would escape the "?".
    static const QUrl url = website().resolved(QUrl(QStringLiteral("news/?from=app")));
    return url;
}

QUrl discord()
{
    static const QUrl url(QString::fromUtf8(VELLUMARK_DISCORD));
    return url;
}

QUrl auditScript()
{
    static const QUrl url(QString::fromUtf8(VELLUMARK_AUDIT_SCRIPT_SOURCE));
    return url;
}

QString supportAddress()
{
    return QString::fromUtf8(VELLUMARK_SUPPORT_ADDRESS);
}

std::optional<QUrl> checksPageInApp()
{
    const std::optional<QString> path = Resources::path(QStringLiteral("checks.html"));
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

QString version()
{
    return orFallback(VELLUMARK_VERSION, "development");
}

QString build()
{
    return orFallback(VELLUMARK_BUILD, "0");
}

QString versionDescription()
{
    // The two "%@" are filled in order; a build given no version reads "Version development (0)".
    return Text::fill(Text::tr("Version %@ (%@)"), {version(), build()});
}

std::optional<QString> appBundle()
{
    // A bundle's executable sits in Name.app/Contents/MacOS.
    const QString folder = Resources::executableFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // "…/Name.app/Contents/MacOS" cleans up to "…/Name.app". Both the ".app" suffix and the
    // "MacOS" folder name must hold.
    const QString bundle = QDir::cleanPath(folder + QStringLiteral("/../.."));
    if (QFileInfo(bundle).suffix() != QLatin1String("app")
        || QFileInfo(folder).fileName() != QLatin1String("MacOS"))
        return std::nullopt;
    return bundle;
}

QString applicationPath()
{
    return appBundle().value_or(Resources::executableFolder());
}

} // namespace AppInfo
