#pragma once

// The focus guard's rules: from one tick's input, the block to announce, the full-screen screen
// that should be up and whether the user's work applications must be hidden. Pure functions:
// the same input always gives the same decision.

#include "planner/TextLookup.h"
#include "transitions/TransitionDecision.h"
#include "transitions/TransitionInput.h"

#include <QSet>

#include <optional>

namespace TransitionPolicy {

// Input less than this many seconds ago means the user is at the computer.
inline constexpr double activityWindow = 120;

// The categories of break blocks, during which the user is meant to be away from the computer.
const QSet<Category> &awayCategories();

TransitionDecision evaluate(const TransitionInput &input);

// The block that runs at `now`: the latest started; on equal starts a must-do block, then a
// fixed one, then the smallest identifier. Blocks of no length never run.
std::optional<PlanItem> activeItem(const QList<PlanItem> &items, const QDateTime &now);
// From the work end of a work day until midnight, unless an unlock still runs.
bool isFeierabendLocked(const TransitionInput &input);
int minutesOfDay(const QDateTime &time, const Calendar &calendar);

std::optional<BannerInfo> banner(const TransitionInput &input);
std::optional<OverlayRequest> overlay(
    const TransitionInput &input, const std::optional<PlanItem> &primary, bool locked, bool hiding);
FeierabendInfo feierabendInfo(const TransitionInput &input);
std::optional<PlanItem> previousItem(const PlanItem &starting, const TransitionInput &input);
std::optional<PlanItem> nextItem(const PlanItem &after, const QList<PlanItem> &items);

// The evenings of yesterday and today that belong to work days, yesterday's first, as break
// blocks of the whole evening and night. Built anew on every call (FeierabendBlockCache keeps
// them); never part of the plan.
QList<PlanItem> feierabendBlocks(const QDateTime &around, const DaySettings &settings, const Calendar &calendar,
    const TextLookup &texts = CoreTexts::germanDefault);
// The title of those blocks.
QString feierabendBlockTitle(const TextLookup &texts);
// The break block that runs now or starts within the hand-off lead, before which the user is
// asked for hand-offs: an open break block of the plan or an evening block.
std::optional<PlanItem> handoffBlock(const QList<PlanItem> &items, const QDateTime &now, const DaySettings &settings,
    const Calendar &calendar, const TextLookup &texts = CoreTexts::germanDefault);
// The same with the evening blocks around `now` already at hand.
std::optional<PlanItem> handoffBlock(
    const QList<PlanItem> &items, const QDateTime &now, const DaySettings &settings, const QList<PlanItem> &evenings);

} // namespace TransitionPolicy
