/*
 * Checks the update feed and records what it finds. A check asks the main feed first and the same
 * path on the mirror host second; an unacceptable or failed answer moves on to the next source.
 * Only an answer that parses reaches found, which stores the check time in the defaults and in
 * checkedAt, sets available when the feed's version is newer, and emits checkEnded. start must run
 * first for automatic checks and needs setup().defaults to be set.
 */
#include "updater/Updater.h"

#include "platform/Defaults.h"
#include "platform/Text.h"
#include "updater/Version.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// One day in seconds for the launch check, one week for the repeating timer, and how long a feed
// transfer may stall.
const QString checkedAtKey = u"updateCheckedAt"_s;
constexpr double day = 86'400;
constexpr auto week = 604'800s;
constexpr int feedTimeoutMs = 15'000;

double secondsNow()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// A JSON number with an integer value, else 0.
qint64 wholeNumber(const QJsonValue &value)
{
    // A fraction or a non-number gives 0. For example, 2.5 gives 0 while 1048576 gives 1048576;
    // the 9.2e18 bound keeps the cast inside qint64.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::abs(number) >= 9.2e18)
        return 0;
    return qint64(number);
}

} // namespace

QStringList Updater::allowedHosts() const
{
    return {productHost(), m_setup.mirrorHost};
}

bool Updater::launchCheckDue(double checkedAt, double now)
{
    // For example, a check stored at 1000 with now at 88000 differs by 87000, which is more than
    // 86400, so a check is due. A missing value reads as 0 and is always due.
    return now - checkedAt > day;
}

void Updater::start(bool demo)
{
    // A program that doesn't run from an application bundle never checks by itself.
    if (QFileInfo(m_setup.application).suffix() != u"app" || demo)
        return;
    // The launch check runs after launchDelay and only when the stored time is more than a day
    // old.
    QTimer::singleShot(m_setup.launchDelay, this, [this] {
        // An absent or unreadable value reads as 0.
        const double checkedAt = m_setup.defaults->value(checkedAtKey).toDouble();
        if (launchCheckDue(checkedAt, secondsNow()))
            check(false);
    });
    // The weekly timer runs regardless of the stored time.
    m_timer = new QTimer(this);
    m_timer->setInterval(week);
    connect(m_timer, &QTimer::timeout, this, [this] { check(false); });
    m_timer->start();
}

void Updater::check(bool manual)
{
    // upToDate is cleared at the start, so it can only come back true from a manual check that
    // found nothing newer.
    setUpToDate(false);
    if (manual)
        setFailed({});
    askSource(manual, 0);
}

void Updater::askSource(bool manual, int source)
{
    // Index 0 is the feed and index 1 is its mirror; index 2 means both have failed.
    const QList<QUrl> sources{m_setup.feed, onFallback(m_setup.feed)};
    if (source >= sources.size()) {
        // A failed check leaves the release found earlier and the time of the last success.
        if (manual)
            setFailed(Text::fill(Text::tr("Couldn't reach %@ to check for updates."), {productHost()}));
        Q_EMIT checkEnded();
        return;
    }
    const QUrl url = sources.at(source);
    QNetworkRequest request(url);
    // Bypasses the HTTP cache, so a stale feed is never reused.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(feedTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, manual, source] {
        // Deletion is deferred, so the reply can still be read below.
        reply->deleteLater();
        std::optional<Release> release;
        if (reply->error() == QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
            release = parse(reply->readAll());
        // A transport error, a status other than 200 or an unacceptable document all fall through
        // to the next source.
        if (!release) {
            askSource(manual, source + 1);
            return;
        }
        // The host that was asked, not one a redirect led to: a mirror's answer downloads there too.
        if (url.host(QUrl::FullyEncoded) == m_setup.mirrorHost)
            release->url = onFallback(release->url);
        found(manual, *release);
    });
}

void Updater::found(bool manual, const Release &release)
{
    const double now = secondsNow();
    assign(m_checkedAt, std::optional(QDateTime::fromMSecsSinceEpoch(qint64(now * 1000), QTimeZone::utc())),
           &Updater::checkedAtChanged);
    m_setup.defaults->setValue(checkedAtKey, now);
    // Versions compare part by part as numbers. For example, "1.10" against "1.9" is newer, and
    // "1.2" against "1.2.0" is not.
    setAvailable(Version::isNewer(release.version, m_setup.currentVersion) ? std::optional(release) : std::nullopt);
    // An automatic check never sets upToDate.
    setUpToDate(manual && !m_available);
    Q_EMIT checkEnded();
}

std::optional<Updater::Release> Updater::parse(const QByteArray &document) const
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    // Anything but a well-formed JSON object is refused.
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject entry = json.object();

    const QJsonValue version = entry.value("version"_L1);
    const QJsonValue address = entry.value("url"_L1);
    const QJsonValue sha256 = entry.value("sha256"_L1);
    if (!version.isString() || !address.isString() || !sha256.isString())
        return std::nullopt;
    // StrictMode refuses an address with invalid characters. Only https addresses on the product
    // host or the mirror host are accepted.
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host(QUrl::FullyEncoded).isEmpty()
        || !allowedHosts().contains(url.host(QUrl::FullyEncoded)))
        return std::nullopt;
    // The stored fingerprint is lower-cased so it compares directly with ArchiveDownload::sha256.
    if (sha256.toString().size() != 64)
        return std::nullopt;

    const QJsonValue notes = entry.value("notes"_L1);
    const QJsonValue date = entry.value("date"_L1);
    // Optional fields read as 0 or empty when they are missing or have the wrong type.
    return Release{
        .version = version.toString(),
        .url = url,
        .sha256 = sha256.toString().toLower(),
        .size = wholeNumber(entry.value("size"_L1)),
        .notes = notes.isString() ? notes.toString() : QString(),
        .date = date.isString() ? date.toString() : QString(),
    };
}

QUrl Updater::onFallback(const QUrl &url) const
{
    // Only the host changes; the scheme, path and query stay as they were.
    QUrl mirrored = url;
    mirrored.setHost(m_setup.mirrorHost);
    return mirrored;
}
