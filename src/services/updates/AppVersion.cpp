/*
 * Reads the application's version from Qt and gives "?" for an empty one.
 */
#include "updates/AppVersion.h"

#include <QCoreApplication>

namespace AppVersion {

QString shortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("?") : version;
}

} // namespace AppVersion
