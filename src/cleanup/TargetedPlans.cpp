/*
 * Builds the plans and guides for a targeted clean-up, where the target holds sites, a since time
 * or, failing both, a before time. Chromium history plans come for every target; cookies, icons
 * and the secure-site lists only for sites; the where-from plan for sites or since; the download
 * log whenever it exists; saved windows only for since. Safari and Firefox, which get no plans of
 * their own for history, get written guides when their folders exist. Details come from Wording
 * tables chosen by kind of target and filled in by worded.
 */
#include "cleanup/Cleaner.h"

#include "cleanup/TargetedSQL.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

using Sites = CleanupTarget::Sites;

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// How details and guides name the target's sites.
QString sitesPhrase(const QList<Site> &sites)
{
    if (sites.size() <= 3)
        return hosts(sites).join(QStringLiteral(", "));
    const int count = int(sites.size());
    return Text::fill(Text::tr("%lld sites",
                               "A number of websites, filling in a sentence such as: Page visits, searches and "
                               "downloads from 5 sites in this Chrome profile.",
                               count),
                      {qint64(count)});
}

// One text per kind of target; the sites texts take the sites phrase first.
struct Wording
{
    // In this text the sites phrase fills the first %@, and any further arguments follow.
    const char *sites;
    const char *since;
    const char *before;
};

// Plan details by kind of target.
const Wording kChromiumDetail = {
    QT_TRANSLATE_NOOP("Vellumark", "Page visits, searches and downloads from %@ in this %@ profile, their site icons and "
                                   "cookies. Other history, bookmarks and passwords stay."),
    QT_TRANSLATE_NOOP("Vellumark", "Page visits, searches and downloads from that time in this %@ profile. Other history, "
                                   "bookmarks and passwords stay."),
    QT_TRANSLATE_NOOP("Vellumark", "Page visits, searches and downloads from before then in this %@ profile. Other history, "
                                   "bookmarks and passwords stay."),
};

// The before text is null; plans only builds a where-from plan for sites or since targets, so
// worded never reaches it.
const Wording kWhereFromsDetail = {
    QT_TRANSLATE_NOOP("Vellumark", "Downloaded files remember the address they came from, which Get Info shows as Where "
                                   "from. Vellumark removes that address from the files downloaded from %@; the files "
                                   "themselves stay where they are."),
    QT_TRANSLATE_NOOP("Vellumark", "Downloaded files remember the address they came from, which Get Info shows as Where "
                                   "from. Vellumark removes that address from the files downloaded from that time; the files "
                                   "themselves stay where they are."),
    nullptr,  // never built for a before target
};

const Wording kDownloadLogDetail = {
    QT_TRANSLATE_NOOP("Vellumark", "The macOS download log's entries for downloads from %@. The downloaded files aren't "
                                   "touched."),
    QT_TRANSLATE_NOOP("Vellumark", "The macOS download log's entries for downloads from that time. The downloaded files "
                                   "aren't touched."),
    QT_TRANSLATE_NOOP("Vellumark", "The macOS download log's entries for downloads from before then. The downloaded files "
                                   "aren't touched."),
};

// A sites target fills in the sites phrase ahead of `more`; a since target takes the since text;
// anything else the before text. Two sites with `more` of "Chrome" give "…from a.com, b.com in
// this Chrome profile…".
QString worded(const CleanupTarget &target, const Wording &wording, const QList<Text::Arg> &more = {})
{
    if (const auto *sites = std::get_if<Sites>(&target.value))
        return Text::fill(Text::tr(wording.sites), QList<Text::Arg>{sitesPhrase(sites->sites)} + more);
    if (std::holds_alternative<CleanupTarget::Since>(target.value))
        return Text::fill(Text::tr(wording.since), more);
    return Text::fill(Text::tr(wording.before), more);
}

Step::EditDatabase editOf(const QString &database, const SQL::Edit &edit)
{
    return Step::EditDatabase{database, edit.changes, edit.count};
}

QList<QuitRequirement> quitting(const QString &browser)
{
    return {QuitRequirement{browser, Cleaner::browsers().value(browser)}};
}

// "abcd1234.default-release" is shown as "default-release".
QString shortName(const QString &profileFolder)
{
    const QStringList pieces = profileFolder.split(u'.', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? profileFolder : pieces.constLast();
}

// The guide opens the app at the path SystemPaths resolves, under the given button label.
CleanupGuide guide(const QString &title, const QString &app, const QString &openLabel, const QString &steps)
{
    return CleanupGuide{title, steps, QUrl::fromLocalFile(SystemPaths::path(app)), openLabel};
}

} // namespace

Cleaner::TargetedPlans Cleaner::plans(const CleanupTarget &target) const
{
    TargetedPlans result;
    // Each pointer is null unless the target holds that kind; both null means a before target.
    const auto *sites = std::get_if<Sites>(&target.value);
    const auto *since = std::get_if<CleanupTarget::Since>(&target.value);

    for (const ChromiumProfile &profile : chromiumProfiles()) {
        const QString history = profile.folder + QStringLiteral("/History");
        CleanupPlan plan;
        plan.title = profile.browser + QStringLiteral(" (") + profile.profile + u')';
        plan.quit = quitting(profile.browser);
        plan.steps.append(editOf(history, SQL::chromiumHistory(target)));
        // The downloads table's columns are read first, so the download edit fits what this
        // profile's History file really has.
        plan.steps.append(editOf(history, SQL::chromiumDownloads(target, columns(history, QStringLiteral("downloads")))));
        // Icons, cookies and the secure-site list are only edited for a sites target; the other
        // targets leave them.
        if (sites) {
            const QString favicons = profile.folder + QStringLiteral("/Favicons");
            if (exists(favicons))
                plan.steps.append(editOf(favicons, SQL::chromiumFavicons(target)));
            // Each of the two cookie locations is edited when present, so a profile with both has
            // both edited.
            for (const QString &cookies : {QStringLiteral("/Cookies"), QStringLiteral("/Network/Cookies")}) {
                if (exists(profile.folder + cookies))
                    plan.steps.append(editOf(profile.folder + cookies, SQL::chromiumCookies(target)));
            }
            const QString secure = profile.folder + QStringLiteral("/TransportSecurity");
            if (exists(secure)) {
                // hostsSeen adds the hosts the history really stored for these sites, so hashes
                // cover names beyond the usual prefixes.
                plan.steps.append(Step::ForgetSecureSites{secure, SecureSites::Format::Chrome, hosts(sites->sites),
                                                          hostsSeen(history, sites->sites)});
            }
        }
        plan.detail = worded(target, kChromiumDetail, {profile.browser});
        result.plans.append(plan);
    }

    const QString firefoxProfiles = home + QStringLiteral("/Library/Application Support/Firefox/Profiles");
    if (sites) {
        // One plan per Firefox profile holding a secure-site list; Firefox's own entries need no
        // hosts seen, being matched by suffix.
        for (const QString &folder : entries(firefoxProfiles)) {
            const QString file = folder + QStringLiteral("/SiteSecurityServiceState.txt");
            if (!exists(file))
                continue;
            CleanupPlan plan;
            plan.title = QStringLiteral("Firefox (") + shortName(QFileInfo(folder).fileName())
                         + QStringLiteral(") secure-site list");
            plan.detail = Text::fill(Text::tr("The record Firefox keeps that it used %@ over a secure connection, "
                                              "which clearing history leaves in place."),
                                     {sitesPhrase(sites->sites)});
            plan.steps.append(Step::ForgetSecureSites{file, SecureSites::Format::Firefox, hosts(sites->sites), {}});
            plan.quit = quitting(QStringLiteral("Firefox"));
            result.plans.append(plan);
        }
    }

    // A before target gets no where-from plan, which is why its wording is null.
    if (sites || since) {
        CleanupPlan plan;
        plan.title = QStringLiteral("Where downloaded files came from");
        plan.steps.append(Step::ClearWhereFroms{sites ? WhereFroms::Filter(WhereFroms::Sites{hosts(sites->sites)})
                                                      : WhereFroms::Filter(WhereFroms::Since{since->date})});
        plan.detail = worded(target, kWhereFromsDetail);
        result.plans.append(plan);
    }

    const QString downloadLog = home + QStringLiteral("/Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2");
    if (exists(downloadLog)) {
        CleanupPlan plan;
        plan.title = QStringLiteral("Download log");
        plan.steps.append(editOf(downloadLog, SQL::downloadLog(target)));
        plan.detail = worded(target, kDownloadLogDetail);
        result.plans.append(plan);
    }

    if (since) {
        QStringList chosen;
        QStringList apps;
        for (const QString &entry : entries(home + QStringLiteral("/Library/Saved Application State"))) {
            const QFileInfo info(entry);
            const QString name = info.fileName().toLower();
            const bool known = std::any_of(savedStateApps().cbegin(), savedStateApps().cend(),
                                           [&](const QString &fragment) { return name.contains(fragment); });
            const QDateTime changed = info.lastModified();
            // An entry counts when it belongs to a known app and was changed at or after the since
            // time; an invalid modification time leaves it out.
            if (known && changed.isValid() && changed >= since->date) {
                chosen.append(entry);
                apps.append(info.completeBaseName());
            }
        }
        if (!chosen.isEmpty()) {
            CleanupPlan plan;
            plan.title = QStringLiteral("Saved windows");
            for (const QString &entry : std::as_const(chosen))
                plan.steps.append(Step::Trash{entry});
            plan.detail = Text::fill(Text::tr("The saved windows of %@, changed in that time, go to the Trash, so "
                                              "those apps open without their last windows. Apps that are open now are "
                                              "skipped.",
                                              "Bundle identifiers of apps"),
                                     {apps.join(QStringLiteral(", "))});
            result.plans.append(plan);
        }
    }

    // Guides rather than plans for Safari: its steps are done by the user, with the sites phrase
    // filling both of its %@.
    if (exists(home + QStringLiteral("/Library/Safari"))) {
        const QString steps =
            sites ? Text::fill(Text::tr("In Safari, choose History > Show All History, search for %@, select the results "
                                        "and press Delete. Then, in Safari > Settings > Privacy > Manage Website Data, "
                                        "remove %@. Safari removes them from your other devices too if it syncs with "
                                        "iCloud."),
                               {sitesPhrase(sites->sites), sitesPhrase(sites->sites)})
                  : Text::tr("In Safari, choose History > Clear History and pick the same time. Safari clears its "
                             "history, cache and saved session for that time, on your other devices too if it syncs "
                             "with iCloud.");
        result.guides.append(guide(QStringLiteral("Safari"), QStringLiteral("/Applications/Safari.app"),
                                   Text::tr("Open Safari"), steps));
    }
    if (exists(firefoxProfiles)) {
        const QString steps =
            sites ? Text::fill(Text::tr("In Firefox, choose History > Manage History, search for %@, Control-click a "
                                        "result and choose Forget About This Site."),
                               {sitesPhrase(sites->sites)})
                  : Text::tr("In Firefox, press Shift-Command-Delete, choose the same time range, and tick history "
                             "and downloads.");
        result.guides.append(guide(QStringLiteral("Firefox"), QStringLiteral("/Applications/Firefox.app"),
                                   Text::tr("Open Firefox"), steps));
    }
    return result;
}

QStringList Cleaner::hostsSeen(const QString &history, const QList<Site> &sites) const
{
    // The query prints one URL per line for the history rows on the given sites.
    const QString output = query(history, QStringLiteral("SELECT DISTINCT url FROM urls WHERE ")
                                              + SQL::onSite(QStringLiteral("url"), sites) + u';');
    QSet<QString> seen;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QUrl url(line);
        // The encoded form keeps a punycode host as the browser stored it.
        const QString host = url.host(QUrl::FullyEncoded).toLower();
        // Invalid URLs and URLs without a host are dropped; the set removes duplicates and the
        // sort gives a fixed order.
        if (url.isValid() && !host.isEmpty())
            seen.insert(host);
    }
    QStringList names(seen.cbegin(), seen.cend());
    names.sort();
    return names;
}
