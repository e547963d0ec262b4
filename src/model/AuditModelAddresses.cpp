#include "model/AuditModel.h"

#include "tools/DemoTables.h"
#include "tools/RememberedAddresses.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct ForgetReview
{
    CleanupPlan plan;
    QStringList appsToQuit;
};

} // namespace

void AuditModel::loadRememberedAddresses()
{
    const quint64 load = ++m_addressLoads;
    if (m_demo) {
        QList<RememberedAddress> addresses;
        for (const RememberedAddress &address : DemoTables::addresses()) {
            if (!m_demo->cleared.contains(DemoData::addressKey(address.address)))
                addresses.append(address);
        }
        // The demo's ticks stay as they are, listed or not.
        showRememberedAddresses(addresses);
        return;
    }
    whenFinished(QtConcurrent::run([home = QDir::homePath()] { return RememberedAddresses::read(home); }),
        [this, load](const std::optional<QList<RememberedAddress>> &read) {
            // A load started earlier may have read the store before a clean-up changed it.
            if (load != m_addressLoads)
                return;
            showRememberedAddresses(read);
            // Ticks of addresses no longer listed go; an unreadable store leaves none.
            QSet<QString> listed;
            for (const RememberedAddress &address : read.value_or(QList<RememberedAddress>()))
                listed.insert(address.id());
            setAddressSelection(m_addressSelection & listed);
        });
}

void AuditModel::showRememberedAddresses(const std::optional<QList<RememberedAddress>> &read)
{
    setCanReadAddresses(read.has_value());
    setRememberedAddresses(read.value_or(QList<RememberedAddress>()));
}

void AuditModel::reviewForgetAddresses()
{
    QStringList ticked;
    for (const RememberedAddress &address : m_rememberedAddresses.value_or(QList<RememberedAddress>())) {
        if (m_addressSelection.contains(address.id()))
            ticked.append(address.address);
    }
    if (ticked.isEmpty() || m_isCleaning)
        return;
    const CleanupPlan plan = RememberedAddresses::plan(ticked, QDir::homePath());
    // Demo mode measures nothing on this Mac: the plan goes to the sheet as it is.
    if (m_demo) {
        setAppsToQuitForReview({});
        publishReview({plan});
        return;
    }
    setIsCleaning(true);
    whenFinished(QtConcurrent::run([cleaner = m_cleaner, plan] {
        ForgetReview review{cleaner.measured(plan), {}};
        review.appsToQuit = cleaner.appsToQuit({review.plan});
        return review;
    }), [this](const ForgetReview &review) {
        setAppsToQuitForReview(review.appsToQuit);
        publishReview({review.plan});
        setIsCleaning(false);
    });
}
