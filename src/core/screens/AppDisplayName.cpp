#include "screens/AppDisplayName.h"

#include <QStringList>

namespace AppDisplayName {

QString name(const QString &appId, const std::optional<QString> &entryName)
{
    if (entryName && !entryName->isEmpty())
        return *entryName;
    // An identifier of nothing but dots has no part to show and is shown as it is.
    const QStringList pieces = appId.split(u'.', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? appId : pieces.last();
}

} // namespace AppDisplayName
