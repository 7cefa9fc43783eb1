/*
 * Finds the shared outreach objects through the QML engine that a view belongs to. A view without
 * an engine gets null, so callers must check the result.
 */
#include "ContactsServices.h"

#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"
#include "kit/EngineObjects.h"

#include <QQmlEngine>

namespace ContactsServices {

ContactLists *lists(const QObject *view)
{
    QQmlEngine *engine = qmlEngine(view);
    return engine ? EngineObjects::of(*engine).get<ContactLists>() : nullptr;
}

LinkedInProgress *progress(const QObject *view)
{
    QQmlEngine *engine = qmlEngine(view);
    return engine ? EngineObjects::of(*engine).get<LinkedInProgress>() : nullptr;
}

} // namespace ContactsServices
