/*
 * Decides demo mode: a test override wins whenever it is set; otherwise the "--demo" argument is
 * read once.
 */
#include "demo/DemoMode.h"

#include <QCoreApplication>
#include <QStringList>

#include <atomic>

namespace {

// -1: no override; 0 or 1: the override.
std::atomic<int> g_override{-1};

} // namespace

bool DemoMode::isActive()
{
    const int forced = g_override.load();
    if (forced >= 0)
        return forced == 1;
    // Cached on the first call made without an override.
    static const bool active = QCoreApplication::arguments().contains(QStringLiteral("--demo"));
    return active;
}

void DemoMode::setOverride(std::optional<bool> active)
{
    g_override.store(active ? (*active ? 1 : 0) : -1);
}
