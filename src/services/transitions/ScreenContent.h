#pragma once

// What one full-screen screen shows and what its buttons do, as the engine hands it to the
// overlay controller: the screen's data from the policy's request and the action records whose
// callbacks lead back into the engine or the state. The views make a screen of each kind from
// it; the callbacks run on the main thread and do nothing once their owner is gone.

#include "handoffs/HandoffSummary.h"
#include "handoffs/LongRunSummary.h"
#include "model/PlanItem.h"
#include "transitions/CodingTools.h"
#include "transitions/OverlayRequest.h"
#include "transitions/WhyPrompt.h"
#include "weekly/PraiseRules.h"

#include <QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

using ItemCallback = std::function<void(const PlanItem &)>;
using PlainAction = std::function<void()>;
using ReasonAction = std::function<bool(const QString &reason)>;

struct BlockStartActions
{
    ItemCallback done;
    ItemCallback restTomorrow;
    ItemCallback replan;
};

struct PostponeLimitActions
{
    ItemCallback doNow;
    ItemCallback handToAgent;
    ItemCallback strike;
};

struct SittingGuardActions
{
    PlainAction pause;
    PlainAction later;
};

// What the Feierabend screen lists besides the jokers.
struct FeierabendContent
{
    QList<LockedApp> apps;
    QList<LongRunSummary> running; // agent runs still going long
    QList<HandoffSummary> handoffs; // saved for the latest end of work
    int writing = 0; // asked agents that have not written their hand-off yet
    friend bool operator==(const FeierabendContent &, const FeierabendContent &) = default;
};

struct FeierabendActions
{
    ReasonAction useJoker;
    ReasonAction useEmergency;
    PlainAction closeScreen;
    // For the coding tools running as command-line programs.
    std::function<FeierabendContent(const QSet<QString> &runningCLI)> content;
};

struct WhyPromptActions
{
    std::function<QCoro::Task<WhyOutcome>(const QString &reason)> ask;
    std::function<void(const QString &reason, int minutes)> allow;
    ReasonAction useJoker;
    ReasonAction useEmergency;
    PlainAction close;
};

namespace Screen {

struct BlockStart
{
    BlockStartInfo info;
    BlockStartActions actions;
    PlainAction close;
};

struct Escalation
{
    PlanItem item;
    PlainAction onAway;
};

struct PostponeLimit
{
    PlanItem item;
    PostponeLimitActions actions;
};

struct SittingGuard
{
    SittingInfo info;
    QString appName; // empty when no application can be named
    QMap<QString, QString> segmentNames; // display names by identifier
    SittingGuardActions actions;
};

// The check-out ritual at the end of the work day and the morning check-in.
struct Ritual
{
    enum class Kind { Checkout, CheckIn };
    Kind kind = Kind::Checkout;
    bool canExtend = false; // check-out: the work day can still be extended
    std::optional<Praise> praise;
    PlainAction primary;
    PlainAction secondary; // none: no second button
    PlainAction adjust; // none: no adjust button
};

struct Feierabend
{
    FeierabendInfo info;
    FeierabendActions actions;
    FeierabendContent content;
    bool showSaved = false;
};

struct WhyPrompt
{
    int jokersRemaining = 0;
    WhyPromptActions actions;
};

} // namespace Screen

using ScreenContent = std::variant<Screen::BlockStart, Screen::Escalation, Screen::PostponeLimit, Screen::SittingGuard,
    Screen::Ritual, Screen::Feierabend, Screen::WhyPrompt>;
