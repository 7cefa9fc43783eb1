/*
 * Hands QML an application state that C++ made and keeps; `provide` must run before QML first asks
 * for the singleton.
 */
#include "AppStateForeign.h"

#include <QJSEngine>
#include <QPointer>

namespace {

// The pointer turns null by itself when the state is deleted.
QPointer<AppState> &providedInstance()
{
    static QPointer<AppState> instance;
    return instance;
}

} // namespace

void AppStateForeign::provide(AppState *state)
{
    providedInstance() = state;
}

AppState *AppStateForeign::provided()
{
    return providedInstance();
}

AppState *AppStateForeign::create(QQmlEngine *, QJSEngine *)
{
    AppState *state = providedInstance();
    Q_ASSERT_X(state, "AppStateForeign::create", "the composition root provides the state before QML loads");
    // Otherwise the engine would own the singleton and delete it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
