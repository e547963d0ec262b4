#include "model/AuditModel.h"

#include "tools/WiFiNetworksPlan.h"

#include <QtConcurrent/QtConcurrentRun>

void AuditModel::findWiFiNetworks()
{
    const quint64 listing = ++m_wifiListings;
    whenFinished(QtConcurrent::run(&WiFiNetworks::find), [this, listing](const WiFiNetworks::Found &found) {
        // A listing started earlier may have read the networks before a clean-up forgot some.
        if (listing != m_wifiListings)
            return;
        setWifiInterface(found.interface);
        setWifiNetworks(found.networks);
        const QSet<QString> listed(found.networks.cbegin(), found.networks.cend());
        publish(m_wifiSelection, m_wifiSelection & listed, &AuditModel::wifiSelectionChanged);
    });
}

void AuditModel::readWiFiDates()
{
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
    if (!m_wifiInterface || !m_wifiNetworks || m_isCleaning)
        return;
    QStringList ticked;
    for (const QString &network : std::as_const(*m_wifiNetworks)) {
        if (m_wifiSelection.contains(network))
            ticked.append(network);
    }
    if (ticked.isEmpty())
        return;
    setAppsToQuitForReview({});
    publishReview({WiFiNetworks::plan(*m_wifiInterface, ticked)});
}
