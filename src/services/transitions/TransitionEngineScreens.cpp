// Presenting the policy's requests: each screen with its data and callbacks, what the memory
// records so the screen does not come straight back, the countdown and the Escape rule; and the
// demonstration and preview scenes of a dry run.

#include "Clock.h"
#include "model/DayKey.h"
#include "state/AppState.h"
#include "transitions/OverlayController.h"
#include "transitions/TransitionEngine.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int postponeLimitSeconds = 180;
constexpr int sittingGuardSeconds = 120;
// Counted from the moment the guard appears, so it outlasts the guard's own countdown: when the
// 120 seconds run out unanswered, 180 seconds of the hold are left.
constexpr qint64 sittingGuardHoldSeconds = 300;
constexpr int whyPromptSeconds = 600;
constexpr int demoWaitMs = 2000;
constexpr int demoSeconds = 12;

} // namespace

// Puts a screen up under a fresh token and records it in m_presented. The token ties each end
// callback to its own screen: if screen 7 ends late, after screen 8 was recorded, 7 does not match
// 8 and the newer record stays.
void TransitionEngine::show(OverlayRequest::Kind kind, int priority, std::optional<int> seconds, PlainAction escape,
    PlainAction onEnd, ScreenContent screen)
{
    const quint64 token = ++m_lastToken;
    QPointer<TransitionEngine> self(this);
    // The controller ends what it shows before it shows this, so the replaced screen's end
    // callback runs first and clears the record while it still holds the old token.
    m_overlay.present(
        seconds, std::move(escape),
        [self, token, onEnd = std::move(onEnd)] {
            if (self && self->m_presented && self->m_presented->token == token)
                self->m_presented.reset();
            // Runs after the record is cleared, so the callback already finds the screen gone. It
            // also runs when the engine no longer exists, so a callback that needs the engine must
            // check for it.
            if (onEnd)
                onEnd();
        },
        std::move(screen));
    m_presented = Presented { kind, priority, token };
}

// The payload's type picks the branch. Where the memory has a mark for the screen, it is set
// before show(), and persist() at the end keeps it. Screens built here go through show(), so
// m_presented names the one that is up.
void TransitionEngine::present(const OverlayRequest &request)
{
    const QDateTime now = m_clock.now();
    const OverlayRequest::Kind kind = request.kind();
    const int priority = request.priority();
    QPointer<TransitionEngine> self(this);
    QPointer<OverlayController> overlay(&m_overlay);
    // Hides the screen without a tick, unlike closeAndTick(); the next decision then waits for the
    // loop.
    const auto closeScreen = [overlay] {
        if (overlay)
            overlay->hide();
    };

    if (const auto *info = std::get_if<BlockStartInfo>(&request.payload)) {
        m_memory.acked.insert(Ack::overlay(info->item.id));
        show(
            kind, priority, info->secondsRemaining,
            [overlay, mustDo = info->item.isMustDo] {
                // Escape does nothing for a must-do block, and for others until the overlay's
                // clock has passed 2; exactly 2 is still too early. The block's flag is copied
                // into the callback because the request may be gone by the time the key is
                // pressed.
                if (overlay && overlay->clock() && !mustDo && overlay->clock()->elapsed() > 2)
                    overlay->hide();
            },
            {}, blockStartScreen(*info));
    } else if (const auto *escalation = std::get_if<OverlayRequest::Escalation>(&request.payload)) {
        m_memory.acked.insert(Ack::escalation(escalation->item.id));
        Screen::Escalation screen;
        screen.item = escalation->item;
        // Takes the id by value, since the callback outlives the request it came from.
        screen.onAway = [self, id = escalation->item.id] {
            if (self)
                self->away(id);
        };
        show(kind, priority, escalation->seconds, {}, {}, std::move(screen));
    } else if (const auto *limit = std::get_if<OverlayRequest::PostponeLimit>(&request.payload)) {
        m_memory.acked.insert(Ack::postponeLimit(limit->item.id));
        // The limit screen also sets the mark of the block-start branch, so the same block counts
        // as having had its start screen.
        m_memory.acked.insert(Ack::overlay(limit->item.id));
        Screen::PostponeLimit screen;
        screen.item = limit->item;
        screen.actions.doNow = [closeScreen](const PlanItem &) { closeScreen(); };
        screen.actions.handToAgent = [self](const PlanItem &item) {
            if (self && self->onHandToAgent)
                self->onHandToAgent(item);
            // The pointer is tested again because the handler just called may have run any code,
            // even code that ended the engine. With no handler set, the button simply closes the
            // screen.
            if (self)
                self->m_overlay.hide();
        };
        screen.actions.strike = [self](const PlanItem &item) {
            if (self)
                self->m_state.resolveItem(item.id, PostponeDecision::Drop);
            if (self)
                self->m_overlay.hide();
        };
        show(kind, priority, postponeLimitSeconds, closeScreen, {}, std::move(screen));
    } else if (const auto *sitting = std::get_if<SittingInfo>(&request.payload)) {
        // A guard shown at 10:00:00 ends its countdown at 10:02:00 and is held off until 10:05:00.
        // Choosing later, or pressing Escape, at 10:01:00 replaces this with 10:16:00 through
        // snoozeSitting().
        m_memory.sittingSnoozedUntil = now.addSecs(sittingGuardHoldSeconds);
        show(
            kind, priority, sittingGuardSeconds,
            [self] {
                if (self)
                    self->snoozeSitting();
            },
            {}, sittingGuardScreen(*sitting));
    } else if (const auto *checkout = std::get_if<OverlayRequest::Checkout>(&request.payload)) {
        // Neither a countdown nor an Escape action is passed here, and the same goes for the
        // Feierabend screen below.
        show(kind, priority, std::nullopt, {}, {}, checkoutScreen(checkout->canExtend));
    } else if (const auto *feierabend = std::get_if<FeierabendInfo>(&request.payload)) {
        show(kind, priority, std::nullopt, {}, {}, feierabendScreen(*feierabend));
    } else if (std::holds_alternative<OverlayRequest::WhyPrompt>(request.payload)) {
        m_memory.whyAskedAt = now;
        ScreenContent screen = whyPromptScreen();
        // Copied out before the screen is moved into show(), so that Escape and the screen's close
        // action do the same thing.
        const PlainAction close = std::get<Screen::WhyPrompt>(screen).actions.close;
        show(kind, priority, whyPromptSeconds, close, {}, std::move(screen));
    }
    // Must come after the branches, so that the marks they set are part of what is kept.
    persist();
}

// The three item actions change the plan through the state and leave the screen up; hiding it is
// the separate close action. They hold the state and the overlay, not the engine.
ScreenContent TransitionEngine::blockStartScreen(const BlockStartInfo &info)
{
    Screen::BlockStart screen;
    screen.info = info;
    QPointer<AppState> state(&m_state);
    screen.actions.done = [state](const PlanItem &item) {
        if (state)
            state->toggleDone(item.id);
    };
    screen.actions.restTomorrow = [state](const PlanItem &item) {
        if (state)
            state->moveToTomorrow(item.id);
    };
    screen.actions.replan = [state](const PlanItem &item) {
        if (state)
            state->replanItem(item.id);
    };
    screen.close = [overlay = QPointer<OverlayController>(&m_overlay)] {
        if (overlay)
            overlay->hide();
    };
    return screen;
}

ScreenContent TransitionEngine::sittingGuardScreen(const SittingInfo &info)
{
    Screen::SittingGuard screen;
    screen.info = info;
    for (const SittingTracker::Segment &segment : info.segments) {
        // An application can appear in several segments; its name is looked up once per
        // identifier.
        if (!screen.segmentNames.contains(segment.bundleID))
            screen.segmentNames.insert(segment.bundleID, appName(segment.bundleID));
    }
    // The application the tracker has now takes precedence; the last segment stands in when it has
    // none. With neither, the name stays empty.
    std::optional<QString> named = m_tracker.currentBundleID;
    if (!named && !info.segments.isEmpty())
        named = info.segments.last().bundleID;
    screen.appName = named ? screen.segmentNames.value(*named) : QString();
    QPointer<TransitionEngine> self(this);
    // Pause starts a 300-second break and resets the tracker, while later moves the snooze by 900
    // seconds and leaves the tracker as it is.
    screen.actions.pause = [self] {
        if (self)
            self->startBreak();
    };
    screen.actions.later = [self] {
        if (self)
            self->snoozeSitting();
    };
    return screen;
}

// Building this screen can change the state, because takePraise() consumes the praise. Call it
// just when the screen is about to be shown; previewCheckout() reads the praise another way for
// that reason.
ScreenContent TransitionEngine::checkoutScreen(bool canExtend)
{
    Screen::Ritual screen;
    screen.kind = Screen::Ritual::Kind::Checkout;
    screen.canExtend = canExtend;
    // The first check-out of the day uses up the praise, whether or not the user checks out.
    if (canExtend)
        screen.praise = m_state.takePraise();
    QPointer<TransitionEngine> self(this);
    screen.primary = [self] {
        if (self)
            self->checkOut();
    };
    if (canExtend) {
        screen.secondary = [self] {
            if (self)
                self->extendWorkday();
        };
    }
    return screen;
}

// Shared by the Feierabend screen and the reason prompt, so both apply the same checks to a joker
// or an emergency.
FeierabendActions TransitionEngine::feierabendActions()
{
    QPointer<TransitionEngine> self(this);
    FeierabendActions actions;
    // False means no unlock: the engine is gone, the trimmed reason has fewer than three
    // characters, or the day's jokers are used up. On true, unlock() has already closed the screen
    // and run the tick.
    actions.useJoker = [self](const QString &reason) { return self && self->useJoker(reason); };
    actions.useEmergency = [self](const QString &reason) { return self && self->useEmergency(reason); };
    actions.closeScreen = [self] {
        if (self)
            self->closeFeierabendScreen();
    };
    actions.content = [self](const QSet<QString> &runningCLI) {
        return self ? self->feierabendContent(runningCLI) : FeierabendContent();
    };
    return actions;
}

ScreenContent TransitionEngine::feierabendScreen(const FeierabendInfo &info)
{
    Screen::Feierabend screen;
    screen.info = info;
    screen.actions = feierabendActions();
    // The first content is built with no running command-line tools given; the content action
    // builds it anew for the set the screen passes in.
    screen.content = feierabendContent({});
    return screen;
}

ScreenContent TransitionEngine::whyPromptScreen()
{
    Screen::WhyPrompt screen;
    // Clamped because the setting can be lowered during the day: one joker allowed and two used
    // would give -1, and shows as 0.
    screen.jokersRemaining = std::max(m_state.settings().jokersPerDay - jokersUsed(m_clock.now()), 0);
    QPointer<TransitionEngine> self(this);
    const FeierabendActions joker = feierabendActions();
    // Asking changes no memory; the unlock comes with allow. Without the engine the caller still
    // gets a task, one that ends as failed.
    screen.actions.ask = [self](const QString &reason) {
        return self ? self->judgeWhy(reason) : TransitionEngine::answered(WhyFailed {});
    };
    // Costs no joker but is entered in the journal. unlock() raises the minutes to at least 1, so
    // 0 still unlocks for one minute.
    screen.actions.allow = [self](const QString &reason, int minutes) {
        if (self)
            self->unlock(TransitionJournal::Entry::Kind::Reason, reason, self->m_clock.now(), minutes);
    };
    screen.actions.useJoker = joker.useJoker;
    screen.actions.useEmergency = joker.useEmergency;
    screen.actions.close = [self] {
        if (self)
            self->closeAndTick();
    };
    return screen;
}

void TransitionEngine::demoRitual(Screen::Ritual::Kind kind, bool canExtend)
{
    if (!m_dryRun)
        return;
    // With the engine as context object, the timer's call is dropped if the engine is destroyed
    // during the wait. The check for a real screen belongs inside, since one may appear in those
    // two seconds.
    QTimer::singleShot(demoWaitMs, this, [this, kind, canExtend] {
        // A real screen is never covered by a demonstration.
        if (m_presented)
            return;
        QPointer<OverlayController> overlay(&m_overlay);
        const auto close = [overlay] {
            if (overlay)
                overlay->hide();
        };
        Screen::Ritual screen;
        screen.kind = kind;
        screen.canExtend = canExtend;
        screen.primary = close;
        // A check-in gets its second button whatever canExtend says; a check-out gets it just when
        // the day can be extended.
        if (kind == Screen::Ritual::Kind::CheckIn || canExtend)
            screen.secondary = close;
        if (kind == Screen::Ritual::Kind::CheckIn)
            screen.adjust = close;
        // Goes straight to the controller instead of through show(), so m_presented stays empty
        // and the memory is not marked.
        m_overlay.present(demoSeconds, close, {}, std::move(screen));
    });
}

void TransitionEngine::previewCheckout()
{
    if (!m_dryRun || !m_hooks.showPreview)
        return;
    Screen::Ritual screen;
    screen.kind = Screen::Ritual::Kind::Checkout;
    screen.canExtend = true;
    // Looks at the earned praise without taking it, so the real check-out can still show it.
    const QList<PraiseRules::Earned> earned = m_state.earnedPraise();
    if (!earned.isEmpty())
        screen.praise = earned.first().praise;
    screen.primary = [] {};
    screen.secondary = [] {};
    m_hooks.showPreview(screen);
}

// Builds the evening's data itself from the current plan and settings, with no decision of the
// policy, and changes no memory.
void TransitionEngine::previewFeierabend(bool showSaved)
{
    if (!m_dryRun || !m_hooks.showPreview)
        return;
    const QDateTime now = m_clock.now();
    const Calendar &calendar = m_state.calendar();
    const DaySettings settings = m_state.health().effective(m_state.settings());
    const QDate today = calendar.date(now);
    QList<PlanItem> items;
    for (const PlanItem &item : m_state.plan().items) {
        if (calendar.date(item.start) == today)
            items.append(item);
    }
    // The evening begins at the work end's clock time, whatever a daylight-saving change did.
    const QDateTime eveningStart = calendar.instant(today, settings.workEnd);
    QList<PlanItem> evening;
    for (const PlanItem &item : std::as_const(items)) {
        // A block starting exactly at the work end belongs to the evening; with a work end of
        // 18:00, one from 17:45 does not, even if it runs past 18:00.
        if (item.status == ItemStatus::Open && item.start >= eveningStart)
            evening.append(item);
    }
    // Sorting has to precede the cut to three: starts of 21:00, 19:00, 18:00 and 20:00 leave
    // 18:00, 19:00 and 20:00. Blocks with equal starts keep the plan's order.
    std::stable_sort(
        evening.begin(), evening.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });
    evening = evening.mid(0, 3);

    FeierabendInfo info;
    info.jokersTotal = settings.jokersPerDay;
    info.jokersRemaining = std::max(settings.jokersPerDay - jokersUsed(now), 0);
    info.jokerMinutes = settings.jokerMinutes;
    info.evening = evening;
    // Counts over the whole day's blocks, not just the three evening ones.
    info.doneCount = int(std::count_if(
        items.begin(), items.end(), [](const PlanItem &item) { return item.status == ItemStatus::Done; }));
    info.totalCount = int(items.size());

    Screen::Feierabend screen;
    screen.info = info;
    // Refuses every reason, so trying the preview's buttons spends no joker and writes no journal
    // entry. The content action below does use the engine's real data.
    screen.actions.useJoker = [](const QString &) { return false; };
    screen.actions.useEmergency = [](const QString &) { return false; };
    screen.actions.closeScreen = [] {};
    QPointer<TransitionEngine> self(this);
    screen.actions.content = [self](const QSet<QString> &runningCLI) {
        return self ? self->feierabendContent(runningCLI) : FeierabendContent();
    };
    screen.content = feierabendContent({});
    screen.showSaved = showSaved;
    m_hooks.showPreview(screen);
}
