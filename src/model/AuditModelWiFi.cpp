/*
 * Lists known Wi-Fi networks, reads when each was last joined and turns ticked networks into a
 * forget plan for review. findWiFiNetworks numbers each listing so only the latest one's result is
 * shown, and afterwards keeps only ticks for networks still listed. Demo mode lists its table's
 * networks minus those a simulated clean-up cleared. readWiFiDates runs one read at a time and
 * keeps earlier dates when a read gives nothing.
 */
#include "model/AuditModel.h"

#include "tools/WiFiNetworksPlan.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

void AuditModel::findWiFiNetworks()
{
    // Bumped in demo mode too, so a live listing that finishes later is dropped.
    const quint64 listing = ++m_wifiListings;
    if (m_demo) {
        QStringList networks;
        for (const QString &network : DemoData::wifiLastJoined().keys()) {
            if (!m_demo->cleared.contains(DemoData::wifiKey(network)))
                networks.append(network);
        }
        networks.sort();
        // The demo's ticks stay as they are, listed or not.
        showWiFiNetworks({u"en0"_s, networks});
        setWifiLastJoined(DemoData::wifiLastJoined());
        return;
    }
    whenFinished(QtConcurrent::run(&WiFiNetworks::find), [this, listing](const WiFiNetworks::Found &found) {
        // A listing started earlier may have read the networks before a clean-up forgot some.
        if (listing != m_wifiListings)
            return;
        showWiFiNetworks(found);
        const QSet<QString> listed(found.networks.cbegin(), found.networks.cend());
        // Ticks for networks no longer listed are dropped.
        publish(m_wifiSelection, m_wifiSelection & listed, &AuditModel::wifiSelectionChanged);
    });
}

void AuditModel::showWiFiNetworks(const WiFiNetworks::Found &found)
{
    setWifiInterface(found.interface);
    setWifiNetworks(found.networks);
}

void AuditModel::readWiFiDates()
{
    if (m_demo) {
        setWifiLastJoined(DemoData::wifiLastJoined());
        return;
    }
    // A call while a read runs is dropped.
    if (m_isReadingWiFiDates)
        return;
    setIsReadingWiFiDates(true);
    whenFinished(QtConcurrent::run(&WiFiNetworks::readKnownNetworks), [this](const std::optional<QByteArray> &known) {
        // A refused or failed read keeps the dates read before.
        if (known)
            setWifiLastJoined(WiFiNetworks::lastJoined(*known));
        setIsReadingWiFiDates(false);
    });
}

void AuditModel::reviewForgetWiFi()
{
    // Needs a listed interface and networks, and no clean-up under way.
    if (!m_wifiInterface || !m_wifiNetworks || m_isCleaning)
        return;
    QStringList ticked;
    // Ticked networks go in list order; ticks for unlisted networks are left out.
    for (const QString &network : std::as_const(*m_wifiNetworks)) {
        if (m_wifiSelection.contains(network))
            ticked.append(network);
    }
    if (ticked.isEmpty())
        return;
    setAppsToQuitForReview({});
    publishReview({WiFiNetworks::plan(*m_wifiInterface, ticked)});
}
