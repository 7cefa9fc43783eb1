/*
 * Passes a link to the desktop only when it is valid, names a host and has the scheme http or
 * https.
 */
#include "kit/LinkOpener.h"

#include <QDesktopServices>

bool LinkOpener::isWebLink(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    return link.isValid() && !link.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool LinkOpener::open(const QUrl &link) const
{
    if (!isWebLink(link))
        return false;
    return QDesktopServices::openUrl(link);
}

#include "moc_LinkOpener.cpp"
