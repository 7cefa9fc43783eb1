#include "AppUpdaterForeign.h"

#include <QJSEngine>
#include <QPointer>

namespace {

QPointer<AppUpdater> &providedInstance()
{
    static QPointer<AppUpdater> instance;
    return instance;
}

} // namespace

void AppUpdaterForeign::provide(AppUpdater *updater)
{
    providedInstance() = updater;
}

AppUpdater *AppUpdaterForeign::create(QQmlEngine *, QJSEngine *)
{
    AppUpdater *updater = providedInstance();
    Q_ASSERT_X(updater, "AppUpdaterForeign::create", "the composition root provides the updater before QML loads");
    QJSEngine::setObjectOwnership(updater, QJSEngine::CppOwnership);
    return updater;
}
