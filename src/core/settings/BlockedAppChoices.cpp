/*
 * Filters the applications that may still be added, then sorts what remains by name.
 */
#include "settings/BlockedAppChoices.h"

#include "support/AppIdAliases.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BlockedAppChoices {

QString ownId()
{
    return u"com.zelmo.kolvexa"_s;
}

bool isListed(const QString &appId, const QStringList &blocked)
{
    return std::any_of(blocked.cbegin(), blocked.cend(), [&](const QString &listed) {
        // The alias check is asked both ways round, because either side may hold the alternative
        // identifier.
        return listed == appId || AppIdAliases::matches(listed, appId) || AppIdAliases::matches(appId, listed);
    });
}

QList<AppChoice> offered(QList<AppChoice> apps, const QStringList &blocked)
{
    apps.removeIf([&](const AppChoice &app) {
        // Entries without an identifier are dropped as well.
        return app.id.isEmpty() || AppIdAliases::matches(ownId(), app.id) || isListed(app.id, blocked);
    });
    std::stable_sort(apps.begin(), apps.end(), [](const AppChoice &a, const AppChoice &b) { return a.name < b.name; });
    return apps;
}

} // namespace BlockedAppChoices
