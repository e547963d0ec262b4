#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Facts about the application that several screens show or open. The site, community and
// audit-script addresses and the support address are settings given by the build.
namespace AppInfo {

inline constexpr QStringView productName = u"Vellumark";

QString tagline();

QUrl website();
// A folder below `site`: the component ends with "/", so it names a folder under the site's own path.
QUrl sitePage(QStringView component, const QUrl &site = website());
QUrl privacyPolicy();
QUrl terms();
QUrl support();
QUrl faq();
QUrl checksPage();
QUrl news();
QUrl discord();
QUrl auditScript();
QString supportAddress();

// The checks page shipped with the application; nothing when it isn't there.
std::optional<QUrl> checksPageInApp();

// "development" and "0" for a build that was given no version.
QString version();
QString build();
QString versionDescription();

// The enclosing ".app" bundle when the program runs from one.
std::optional<QString> appBundle();
// The application as the user sees it: its bundle, else the executable's folder.
QString applicationPath();

} // namespace AppInfo
