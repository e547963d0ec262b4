#include "updater/Updater.h"

Updater &Updater::shared()
{
    static Updater *const updater = new Updater;
    return *updater;
}

void Updater::install()
{
    if (!m_available || m_progress)
        return;
    // Downloading, checking and swapping the application arrive with the installer itself.
}
