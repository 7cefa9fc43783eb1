#include "screens/ScreenViews.h"

#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "screens/BlockStartModel.h"
#include "screens/EscalationModel.h"
#include "state/AppState.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace ScreenViews {

ScreenView make(const ScreenContent &screen, OverlayClock *clock, QQmlEngine &engine, QObject *parent)
{
    const EngineObjects &objects = EngineObjects::of(engine);
    const ScreenContext context { objects.get<Texts>(), objects.get<AppState>() };
    if (const auto *blockStart = std::get_if<Screen::BlockStart>(&screen))
        return { new BlockStartModel(*blockStart, clock, context, parent), u"BlockStartScreen"_s };
    if (const auto *escalation = std::get_if<Screen::Escalation>(&screen))
        return { new EscalationModel(*escalation, clock, context, parent), u"EscalationScreen"_s };
    return {};
}

} // namespace ScreenViews
