#pragma once

// Application identifiers travel in two forms: the ones that stored data and built-in lists carry
// (reverse-domain names such as "com.microsoft.VSCode") and the desktop-file identifiers that a
// Linux desktop knows the same programs by ("code"). Stored lists keep their form; every
// comparison between an identifier from data and one seen on the desktop goes through here.

#include <QString>
#include <QStringList>

namespace AppIdAliases {

// The desktop-file identifiers that an identifier stands for: itself first, then its known
// Linux counterparts.
QStringList linuxIds(const QString &appId);

// Whether an identifier from data (a blocked list, the tool catalogue) names the application
// that the desktop reports as `desktopId`.
bool matches(const QString &appId, const QString &desktopId);

} // namespace AppIdAliases
