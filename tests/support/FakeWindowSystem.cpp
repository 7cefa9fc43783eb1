/*
 * Adds matching running ids to `hidden` as spelled in `running`; entries from earlier calls stay
 * there.
 */
#include "FakeWindowSystem.h"

#include "support/AppIdAliases.h"

void FakeWindowSystem::hideApplications(const QSet<QString> &appIds)
{
    for (const QString &runningId : std::as_const(running)) {
        for (const QString &id : appIds) {
            if (AppIdAliases::matches(id, runningId))
                hidden.insert(runningId);
        }
    }
}
