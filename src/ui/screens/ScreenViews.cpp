/*
 * Maps a screen's content to a new view model and the name of the component that draws it. The
 * engine's shared objects are collected once into a context, which is handed to whichever model is
 * made; clock, translucency and tool scan go only to the kinds that use them.
 */
#include "screens/ScreenViews.h"

#include "ApplicationDirectory.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "screens/BlockStartModel.h"
#include "screens/EscalationModel.h"
#include "screens/FeierabendModel.h"
#include "screens/PostponeLimitModel.h"
#include "screens/RitualModel.h"
#include "screens/SittingGuardModel.h"
#include "screens/WhyPromptModel.h"
#include "state/AppState.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace ScreenViews {

// The returned pointer does not own the model: its parent deletes it.
ScreenView make(const ScreenContent &screen, OverlayClock *clock, QQmlEngine &engine, bool translucent,
    const ToolScan &toolScan, QObject *parent)
{
    const EngineObjects &objects = EngineObjects::of(engine);
    const ScreenContext context { objects.get<Texts>(), objects.get<AppState>(), objects.get<ApplicationDirectory>() };
    // The content holds one kind at a time, so at most one branch matches and their order does not
    // matter.
    if (const auto *blockStart = std::get_if<Screen::BlockStart>(&screen))
        return { new BlockStartModel(*blockStart, clock, context, parent), u"BlockStartScreen"_s };
    if (const auto *escalation = std::get_if<Screen::Escalation>(&screen))
        return { new EscalationModel(*escalation, clock, context, parent), u"EscalationScreen"_s };
    if (const auto *postpone = std::get_if<Screen::PostponeLimit>(&screen))
        return { new PostponeLimitModel(*postpone, context, parent), u"PostponeLimitScreen"_s };
    if (const auto *sitting = std::get_if<Screen::SittingGuard>(&screen))
        return { new SittingGuardModel(*sitting, clock, context, parent), u"SittingGuardScreen"_s };
    if (const auto *ritual = std::get_if<Screen::Ritual>(&screen))
        return { new RitualModel(*ritual, context, translucent, parent), u"RitualScreen"_s };
    if (const auto *feierabend = std::get_if<Screen::Feierabend>(&screen))
        return { new FeierabendModel(*feierabend, context, toolScan, parent), u"FeierabendScreen"_s };
    if (const auto *why = std::get_if<Screen::WhyPrompt>(&screen))
        return { new WhyPromptModel(*why, context, parent), u"WhyPromptScreen"_s };
    // A new kind of screen needs its own branch above. Without one the code still compiles, but
    // reaching this point is undefined behaviour, not an empty view.
    Q_UNREACHABLE();
    return {};
}

} // namespace ScreenViews
