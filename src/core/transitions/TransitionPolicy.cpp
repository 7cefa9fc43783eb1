/*
 * Decides from one input which block to announce, which full-screen screen to show and why blocked
 * applications are hidden. `evaluate` finds the running block, the banner, the evening lock and
 * the hide reason, then gives lock and hiding to `overlay`, which tries the screens in a fixed
 * order and takes the first that applies. The day memory is only read here, so a screen stays away
 * only once the caller has recorded its acknowledgement or time. The evening blocks and the
 * hand-off block are computed apart from that decision.
 */
#include "transitions/TransitionPolicy.h"

#include "handoffs/FeierabendHandoffs.h"
#include "model/DayKey.h"
#include "model/ItemTask.h"
#include "planner/DayProgress.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TransitionPolicy {

namespace {

// An escalation waits this long after a break block starts, and needs input this recent.
constexpr double escalationGrace = 300;
constexpr int longestEscalation = 20;
constexpr int shortestEscalation = 5;
constexpr double whyPromptRepeat = 900;
constexpr double previousLookBack = 1800;
constexpr qsizetype eveningPreview = 3;

double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

bool isOpen(const PlanItem &item)
{
    return item.status == ItemStatus::Open;
}

bool hasAck(const TransitionInput &input, Ack::Kind kind, const QString &id)
{
    return input.memory.acked.contains(Ack { kind, id });
}

int jokersUsedToday(const TransitionInput &input)
{
    // The history is keyed by day, and a day without a record counts as no jokers used.
    const auto record = input.history.constFind(DayKey::string(input.now, input.calendar));
    return record == input.history.constEnd() ? 0 : record->jokersUsed;
}

int jokersRemaining(const TransitionInput &input)
{
    // Clamped because the allowance can be smaller than what was used: 1 per day with 2 used gives
    // 0, not -1.
    return std::max(0, input.settings.jokersPerDay - jokersUsedToday(input));
}

// Ranks blocks that start together: must-do first, then fixed, then the smaller identifier.
bool outranks(const PlanItem &a, const PlanItem &b)
{
    if (a.isMustDo != b.isMustDo)
        return a.isMustDo;
    if (a.isFixed != b.isFixed)
        return a.isFixed;
    return a.id < b.id;
}

std::optional<OverlayRequest> escalation(const TransitionInput &input, const PlanItem &running)
{
    if (!awayCategories().contains(running.category))
        return std::nullopt;
    // Either acknowledgement silences the screen for this block, so a block that was escalated is
    // not escalated again.
    if (hasAck(input, Ack::Kind::Escalation, running.id) || hasAck(input, Ack::Kind::Away, running.id))
        return std::nullopt;
    // A break starting at 14:00 can escalate from 14:05 on.
    if (secondsBetween(running.start, input.now) < escalationGrace)
        return std::nullopt;
    if (!input.frontmostIsBlocked)
        return std::nullopt;
    if (secondsBetween(input.lastActivity, input.now) >= activityWindow)
        return std::nullopt;
    // Rounded down so that the countdown never outlasts the block: 12.7 seconds left give 12, 90
    // are capped at 20, and 4.9 give no screen at all.
    const double left = std::floor(secondsBetween(input.now, ItemTask::endOf(running)));
    if (left < shortestEscalation)
        return std::nullopt;
    const int seconds = left >= longestEscalation ? longestEscalation : int(left);
    return OverlayRequest { OverlayRequest::Escalation { running, seconds } };
}

std::optional<OverlayRequest> postponeLimit(const TransitionInput &input, const PlanItem &running)
{
    // Must-do blocks are exempt, and a limit below 1 turns the screen off. Otherwise reaching the
    // limit is enough: with a limit of 3, the third postponement triggers it.
    if (running.isMustDo || input.settings.postponeLimit < 1)
        return std::nullopt;
    if (running.postponeCount < input.settings.postponeLimit)
        return std::nullopt;
    if (hasAck(input, Ack::Kind::PostponeLimit, running.id))
        return std::nullopt;
    return OverlayRequest { OverlayRequest::PostponeLimit { running } };
}

std::optional<OverlayRequest> blockStart(const TransitionInput &input, const PlanItem &running)
{
    if (hasAck(input, Ack::Kind::Overlay, running.id))
        return std::nullopt;
    const int overlaySeconds = input.settings.overlaySeconds;
    if (overlaySeconds < 1)
        return std::nullopt;
    // The time runs from the block's start, not from the first showing. With 60 seconds and a
    // start at 14:00:00, 39.5 seconds are left at 14:00:20.5 and shown as 40; from 14:01:00 on
    // there is no screen. A block shorter than the setting ends the time at its own end.
    const QDateTime deadline
        = running.start.addMSecs(qint64(std::llround(std::min(running.duration, double(overlaySeconds)) * 1000.0)));
    const double remaining = std::ceil(secondsBetween(input.now, deadline));
    if (remaining < 1)
        return std::nullopt;
    return OverlayRequest { BlockStartInfo {
        running, previousItem(running, input), nextItem(running, input.items), int(remaining), overlaySeconds } };
}

std::optional<OverlayRequest> sittingGuard(const TransitionInput &input, bool locked, bool hiding)
{
    // Widened to 64 bits before multiplying so that a large setting can't overflow; zero or a
    // negative limit turns the guard off.
    const qint64 limit = qint64(input.settings.sittingLimitMinutes) * 60;
    if (limit < 1 || input.sittingSeconds < double(limit) || !input.frontmostIsBlocked)
        return std::nullopt;
    // `hiding` also covers a sitting break in progress, so the guard doesn't ask for a break
    // during one.
    if (locked || hiding)
        return std::nullopt;
    const auto &snoozed = input.memory.sittingSnoozedUntil;
    if (snoozed && *snoozed > input.now)
        return std::nullopt;
    return OverlayRequest { SittingInfo { int(std::trunc(input.sittingSeconds)), input.sittingSegments } };
}

} // namespace

const QSet<Category> &awayCategories()
{
    static const QSet<Category> categories { Category::Body, Category::Family, Category::Pause };
    return categories;
}

TransitionDecision evaluate(const TransitionInput &input)
{
    const std::optional<PlanItem> running = activeItem(input.items, input.now);
    TransitionDecision decision;
    decision.banner = banner(input);
    const bool locked = isFeierabendLocked(input);
    const TransitionMemory &memory = input.memory;
    const bool onBreak = memory.breakUntil && *memory.breakUntil > input.now;
    // Hiding begins with the Escalation acknowledgement of this very block and ends with its Away
    // acknowledgement. It also ends when the block is no longer the running one.
    const bool hardMode = input.settings.hardMode && running && awayCategories().contains(running->category)
        && hasAck(input, Ack::Kind::Escalation, running->id) && !hasAck(input, Ack::Kind::Away, running->id);

    // At most one reason is given: the evening lock comes before hard mode, and hard mode before
    // the sitting break.
    if (locked)
        decision.hide = HideReason { HideReason::Feierabend { jokersRemaining(input) } };
    else if (hardMode)
        decision.hide = HideReason { HideReason::HardMode { *running } };
    else if (onBreak)
        decision.hide = HideReason { HideReason::SittingBreak { *memory.breakUntil } };

    // Comes after the hide reason is settled, because the sitting guard depends on it.
    decision.overlay = overlay(input, running, locked, decision.hide.has_value());
    return decision;
}

std::optional<PlanItem> activeItem(const QList<PlanItem> &items, const QDateTime &now)
{
    // Among overlapping blocks the latest start wins: at 14:40 a block from 14:30 to 15:00 is
    // chosen over one from 14:00 to 16:00. The start belongs to the block and the end doesn't, so
    // of two back-to-back blocks only the second is active at the moment they meet.
    const PlanItem *best = nullptr;
    for (const PlanItem &item : items) {
        if (!isOpen(item) || !(item.duration > 0) || item.start > now || !(ItemTask::endOf(item) > now))
            continue;
        // Strict comparisons keep the earlier of two identical candidates.
        if (!best || item.start > best->start || (item.start == best->start && outranks(item, *best)))
            best = &item;
    }
    return best ? std::optional<PlanItem>(*best) : std::nullopt;
}

bool isFeierabendLocked(const TransitionInput &input)
{
    const DaySettings &settings = input.settings;
    // Minutes since midnight; a value outside 1 to 1439 means there is no evening lock.
    if (settings.workEnd < 1 || settings.workEnd > 1439)
        return false;
    if (!settings.workdays.contains(input.calendar.weekday(input.now)))
        return false;
    if (input.memory.unlockedUntil && *input.memory.unlockedUntil > input.now)
        return false;
    // With `workEnd` 1080 the lock holds from 18:00 to midnight, where the minute count restarts
    // at 0 and the lock lifts.
    return minutesOfDay(input.now, input.calendar) >= settings.workEnd;
}

int minutesOfDay(const QDateTime &time, const Calendar &calendar)
{
    return calendar.minuteOfDay(time);
}

std::optional<BannerInfo> banner(const TransitionInput &input)
{
    // Zero or a negative number of minutes turns banners off.
    const qint64 lead = qint64(input.settings.bannerMinutesBefore) * 60;
    if (lead < 1)
        return std::nullopt;
    const PlanItem *best = nullptr;
    for (const PlanItem &item : input.items) {
        if (!isOpen(item) || !(item.start > input.now))
            continue;
        // With a lead of 5 minutes, a block 300 seconds away qualifies and one 301 seconds away
        // doesn't. An acknowledged block is passed over, so the next one within the lead can still
        // be announced.
        if (secondsBetween(input.now, item.start) > double(lead) || hasAck(input, Ack::Kind::Banner, item.id))
            continue;
        if (!best || item.start < best->start)
            best = &item;
    }
    if (!best)
        return std::nullopt;
    // Rounded up, so 61 seconds read as 2 minutes and 60 as 1.
    const int minutes = int(std::ceil(secondsBetween(input.now, best->start) / 60.0));
    return BannerInfo { *best, std::max(1, minutes) };
}

std::optional<OverlayRequest> overlay(
    const TransitionInput &input, const std::optional<PlanItem> &primary, bool locked, bool hiding)
{
    const TransitionMemory &memory = input.memory;
    // The evening goes step by step: check-out until `checkedOutAt` is set, then the Feierabend
    // screen until it is dismissed, then the why-prompt on a return to the screen, at least 900
    // seconds after the last one. When no step applies, control falls through, so a running block
    // can still bring up its own screens during the lock.
    if (locked) {
        if (!memory.checkedOutAt)
            return OverlayRequest { OverlayRequest::Checkout { !memory.extendedAt.has_value() } };
        if (!memory.feierabendScreenDismissed)
            return OverlayRequest { feierabendInfo(input) };
        if (input.returnedToScreen
            && (!memory.whyAskedAt || secondsBetween(*memory.whyAskedAt, input.now) >= whyPromptRepeat))
            return OverlayRequest { OverlayRequest::WhyPrompt {} };
    }
    // Tried in falling order of `OverlayRequest::priority`, 4, 3, 2 and then 1 for the sitting
    // guard, so a lower screen is never requested while a higher one applies.
    if (primary) {
        if (auto request = escalation(input, *primary))
            return request;
        if (auto request = postponeLimit(input, *primary))
            return request;
        if (auto request = blockStart(input, *primary))
            return request;
    }
    return sittingGuard(input, locked, hiding);
}

FeierabendInfo feierabendInfo(const TransitionInput &input)
{
    const QDate today = input.calendar.date(input.now);
    FeierabendInfo info;
    // Pointers into `input.items`, which outlives them, so that sorting moves no items and only
    // the previewed ones are copied.
    QList<const PlanItem *> evening;
    for (const PlanItem &item : input.items) {
        if (input.calendar.date(item.start) != today)
            continue;
        if (isOpen(item) && item.start >= input.now)
            evening.append(&item);
        // Counted as the day window counts the day's blocks.
        if (!DayProgress::isDayBlock(item))
            continue;
        ++info.totalCount;
        if (item.status == ItemStatus::Done)
            ++info.doneCount;
    }
    // A stable sort keeps blocks with equal starts in plan order, so the preview doesn't change
    // between ticks.
    std::stable_sort(
        evening.begin(), evening.end(), [](const PlanItem *a, const PlanItem *b) { return a->start < b->start; });
    for (qsizetype i = 0; i < std::min(eveningPreview, evening.size()); ++i)
        info.evening.append(*evening.at(i));
    info.jokersRemaining = jokersRemaining(input);
    info.jokersTotal = input.settings.jokersPerDay;
    info.jokerMinutes = input.settings.jokerMinutes;
    return info;
}

std::optional<PlanItem> previousItem(const PlanItem &starting, const TransitionInput &input)
{
    const PlanItem *best = nullptr;
    QDateTime bestEnd;
    for (const PlanItem &item : input.items) {
        if (item.id == starting.id || !isOpen(item))
            continue;
        const QDateTime end = ItemTask::endOf(item);
        // A block ending right now counts, as does one that ended exactly 30 minutes ago; one
        // still running doesn't.
        if (end > input.now || secondsBetween(end, input.now) > previousLookBack)
            continue;
        if (!best || end > bestEnd) {
            best = &item;
            bestEnd = end;
        }
    }
    return best ? std::optional<PlanItem>(*best) : std::nullopt;
}

std::optional<PlanItem> nextItem(const PlanItem &after, const QList<PlanItem> &items)
{
    const PlanItem *best = nullptr;
    for (const PlanItem &item : items) {
        // Only starts are compared: a block that begins while `after` still runs counts as next,
        // but one starting at the same moment doesn't.
        if (item.id == after.id || !isOpen(item) || !(item.start > after.start))
            continue;
        if (!best || item.start < best->start)
            best = &item;
    }
    return best ? std::optional<PlanItem>(*best) : std::nullopt;
}

QList<PlanItem> feierabendBlocks(
    const QDateTime &around, const DaySettings &settings, const Calendar &calendar, const TextLookup &texts)
{
    QList<PlanItem> blocks;
    blocks.reserve(2);
    const QDate base = calendar.date(around);
    // Yesterday's evening is included so that a block reaching past midnight is still found at
    // 00:30.
    for (const int offset : { -1, 0 }) {
        const QDate day = base.addDays(offset);
        const auto block = FeierabendHandoffs::blockOf(day, settings, calendar);
        if (!block)
            continue;
        PlanItem item;
        // Built from the day alone, so repeated calls give the same evening the same identifier.
        item.id = u"feierabend@"_s + DayKey::string(calendar.startOfDay(day), calendar);
        item.title = feierabendBlockTitle(texts);
        item.category = Category::Pause;
        item.start = block->start;
        item.duration = double(block->start.msecsTo(block->end)) / 1000.0;
        item.source = ItemSource::Routine;
        blocks.append(item);
    }
    return blocks;
}

QString feierabendBlockTitle(const TextLookup &texts)
{
    return texts(u"transition.feierabend.block"_s, u"Feierabend"_s);
}

std::optional<PlanItem> handoffBlock(const QList<PlanItem> &items, const QDateTime &now, const DaySettings &settings,
    const Calendar &calendar, const TextLookup &texts)
{
    return handoffBlock(items, now, settings, feierabendBlocks(now, settings, calendar, texts));
}

std::optional<PlanItem> handoffBlock(
    const QList<PlanItem> &items, const QDateTime &now, const DaySettings &settings, const QList<PlanItem> &evenings)
{
    // At least five minutes of warning, at most ten.
    const double lead = double(std::min<qint64>(qint64(std::max(5, settings.bannerMinutesBefore)) * 60, 600));
    // A block already running passes too, since its distance to the start is zero or negative. A
    // `bannerMinutesBefore` of 2 gives a lead of 300 seconds, 8 gives 480 and 15 gives 600.
    const auto passes
        = [&](const PlanItem &item) { return ItemTask::endOf(item) > now && secondsBetween(now, item.start) <= lead; };
    std::optional<PlanItem> best;
    const auto consider = [&](const PlanItem &item) {
        if (!passes(item))
            return;
        // The earliest start wins, so a running break comes before an upcoming one. The identifier
        // settles ties, which makes the result independent of the order of the plan.
        if (!best || item.start < best->start || (item.start == best->start && item.id < best->id))
            best = item;
    };
    for (const PlanItem &item : items) {
        // The rests a sick day brings are no breaks to hand work off before.
        if (isOpen(item) && awayCategories().contains(item.category) && item.duration > 0
            && !item.id.startsWith(u"rest:"_s))
            consider(item);
    }
    // Evening blocks skip the filters above but compete with the plan's breaks under the same time
    // test and ranking.
    for (const PlanItem &block : evenings)
        consider(block);
    return best;
}

} // namespace TransitionPolicy
