/*
 * Routes the scheme's openings to open while alive; destruction unregisters.
 */
#include "fakes/OpenedUrls.h"

#include <QDesktopServices>

OpenedUrls::OpenedUrls(const QString &scheme) : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(m_scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}
