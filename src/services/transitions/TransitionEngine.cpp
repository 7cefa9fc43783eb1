/*
 * Runs a timer-driven loop: each tick gathers the plan, settings, clock, front application and
 * idle time into one TransitionInput, has TransitionPolicy judge it, and applies the decision to
 * the blocker, the status, the pill and the overlay. What has to last from one tick to the next
 * sits in m_memory, the two activity counters and the last seen idle values. User actions such as
 * away() or closeLock() change the memory, store it and tick at once, so their effect comes from
 * the policy too. Until start() is called the loop does not turn, and while onboarding is needed a
 * tick does nothing.
 */
#include "transitions/TransitionEngine.h"

#include "Clock.h"
#include "WindowSystem.h"
#include "model/DayKey.h"
#include "pill/StatusPill.h"
#include "screens/AppDisplayName.h"
#include "state/AppState.h"
#include "storage/PrivateFolder.h"
#include "support/AppIdAliases.h"
#include "support/Json.h"
#include "support/WallTurn.h"
#include "transitions/ActivityMonitor.h"
#include "transitions/AppBlocker.h"
#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayController.h"
#include "transitions/TransitionPolicy.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcTransition, "com.zelmo.kolvexa.transition")

namespace {

constexpr auto sampleJournalFolder = "kolvexa-sample-journal";
constexpr auto sampleJournalFile = "kolvexa-sample-journal.jsonl";

bool namesAny(const QStringList &ids, const QString &desktopId)
{
    return std::any_of(ids.begin(), ids.end(), [&](const QString &id) { return AppIdAliases::matches(id, desktopId); });
}

} // namespace

// The state, clock, overlay, blocker, window system and status are dereferenced unchecked, so the
// options must carry them. The settings store may be null, which turns loading and storing the
// memory off, and a missing pill is replaced by a windowless one owned here.
TransitionEngine::TransitionEngine(Options options, QObject *parent)
    : QObject(parent)
    , m_state(*options.state)
    , m_clock(*options.clock)
    , m_overlay(*options.overlay)
    , m_blocker(*options.blocker)
    , m_windowSystem(*options.windowSystem)
    , m_defaults(options.defaults)
    , m_status(*options.status)
    , m_ownPill(options.pill ? nullptr : std::make_unique<WindowlessStatusPill>())
    , m_pill(options.pill ? options.pill : m_ownPill.get())
    , m_activity(std::make_unique<ActivityMonitor>(*options.windowSystem))
    , m_dryRun(options.dryRun)
    , m_persists(!options.sampleMode)
    , m_hooks(std::move(options.hooks))
    , m_llm(std::move(options.llm))
    , m_whyTimeout(options.whyTimeout)
{
    // An explicit path wins, even in sample mode. Sample mode without one writes a journal only if
    // a private folder is found, and otherwise runs without a journal.
    if (options.journalPath) {
        m_journal.emplace(*options.journalPath);
    } else if (options.sampleMode) {
        if (const auto path = sampleJournalPath())
            m_journal.emplace(*path);
    } else {
        m_journal.emplace(TransitionJournal::standardPath());
    }
    if (m_persists)
        loadMemory();

    // On each turn of 5 s of the wall clock, as the views' clock and the hand-off flow turn on
    // theirs: the program then wakes once for all of them, and a block that starts on the minute
    // is seen as it starts. A precise timer, so that the three land together.
    m_loop.setSingleShot(true);
    m_loop.setTimerType(Qt::PreciseTimer);
    connect(&m_loop, &QTimer::timeout, this, [this] {
        // The timer is single shot, so each pass arms the next one, and does it before tick(),
        // which may return early.
        scheduleTick();
        tick();
    });
}

// Defined here, where ActivityMonitor is a complete type, as its unique_ptr needs in order to
// delete it.
TransitionEngine::~TransitionEngine() = default;

std::optional<QString> TransitionEngine::sampleJournalPath()
{
    // The runtime folder belongs to the user alone; a fixed name in the shared temporary folder
    // could be planted there by someone else first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !PrivateFolder::isPrivate(runtime))
        return std::nullopt;
    const QString folder = QDir(runtime).filePath(QLatin1StringView(sampleJournalFolder));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of mkdir is not looked at, since the folder may exist from an earlier run; this
    // check decides for a new and an existing folder alike.
    if (!PrivateFolder::isPrivate(folder))
        return std::nullopt;
    return QDir(folder).filePath(QLatin1StringView(sampleJournalFile));
}

void TransitionEngine::loadMemory()
{
    if (!m_defaults)
        return;
    const QVariant stored = m_defaults->value(QLatin1StringView(memoryKey));
    if (!stored.isValid())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &error);
    // Absent, malformed or undecodable data leaves m_memory as it was constructed, so the day
    // starts with an empty memory instead of failing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    if (auto decoded = Json::decode<TransitionMemory>(document.object()))
        m_memory = *decoded.value;
}

void TransitionEngine::persist()
{
    if (!m_persists || !m_defaults)
        return;
    const QJsonValue json = m_memory.toJson();
    m_defaults->setValue(QLatin1StringView(memoryKey), QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    // The settings store writes later on its own; a crash before then would keep a joker counted
    // in the state but lose the unlock it bought.
    m_defaults->sync();
    if (m_defaults->status() != QSettings::NoError)
        qCWarning(lcTransition) << "Kolvexa: the day memory could not be stored:" << m_defaults->status();
}

void TransitionEngine::start()
{
    if (m_loop.isActive())
        return;
    // Comes before the first tick, which would otherwise find no front application and judge
    // without it.
    m_activity->start();
    // The loop's timer stops while the computer sleeps; waking decides again at once.
    connect(&m_windowSystem, &WindowSystem::woke, this, &TransitionEngine::tick, Qt::UniqueConnection);
    scheduleTick();
    tick();
}

void TransitionEngine::scheduleTick()
{
    // The delay is worked out from the wall clock each time, so lateness does not add up: a pass
    // that runs at 12:00:05.3 aims for 12:00:10, not 12:00:10.3.
    m_loop.start(WallTurn::untilNext(m_clock.now(), std::chrono::seconds(tickSeconds)));
}

void TransitionEngine::tick()
{
    if (m_state.needsOnboarding())
        return;
    const QDateTime now = m_clock.now();
    const Calendar &calendar = m_state.calendar();
    // Rolled before the input is built, so the policy judges with the memory of the current day.
    m_memory.rollIfNeeded(now, calendar);
    const DaySettings settings = m_state.health().effective(m_state.settings());

    const std::optional<QString> &frontmost = m_activity->frontmostBundleID();
    // Every use of the idle time compares it with the threshold, and the policy's activity window
    // is no shorter, so the exact figure is read only past it: below it the answer would change
    // nothing and cost the desktop a round trip every tick.
    static_assert(idleThreshold <= TransitionPolicy::activityWindow);
    const double idle = m_windowSystem.idleFor(idleThreshold) ? m_windowSystem.idleSeconds() : 0;
    const bool frontmostIsBlocked = frontmost && namesAny(settings.blockedBundleIDs, *frontmost);
    // Only a blocked application in front together with recent input counts as active; idling in
    // front of one, or working in another application, does not.
    const bool active = frontmostIsBlocked && idle < idleThreshold;
    m_tracker.record(now, frontmost, active);
    m_screenTime.record(now, active);

    // Only whole minutes are booked and the rest is carried over: 130 s pending books 2 minutes
    // and leaves 10 s for later ticks.
    const auto minutes = int(std::trunc(m_screenTime.pendingSeconds / 60));
    m_screenTime.pendingSeconds -= minutes * 60.0;
    if (minutes >= 1)
        m_state.addScreenMinutes(minutes, DayKey::string(now, calendar));

    const std::optional<QDateTime> &blockedActivation = m_blocker.lastBlockedActivation();
    // The user counts as back when a blocked application is in front, when the idle time has
    // dropped below the threshold since the last tick, when the blocker has noted a new
    // activation, or when a return is simulated. The blocker's time catches an application that
    // came forward and was hidden again between two ticks, which the front application no longer
    // shows.
    const bool returned = frontmostIsBlocked || (idle < idleThreshold && m_lastIdle >= idleThreshold)
        || blockedActivation != m_seenBlockedActivation || m_simulateReturn;
    // Overwritten only after the comparison above has used the previous values; a simulated return
    // counts for one tick.
    m_lastIdle = idle;
    m_seenBlockedActivation = blockedActivation;
    m_simulateReturn = false;

    TransitionInput input;
    input.now = now;
    input.items = m_state.plan().items;
    input.settings = settings;
    input.history = m_state.history();
    input.memory = m_memory;
    input.frontmostIsBlocked = frontmostIsBlocked;
    // An idle time of 600 s at 10:00 gives 09:50. Below the threshold `idle` is 0, so the last
    // activity is `now` itself.
    input.lastActivity = now.addMSecs(-qint64(std::llround(std::max(idle, 0.0) * 1000)));
    input.sittingSeconds = m_tracker.totalSeconds;
    input.sittingSegments = m_tracker.segments;
    input.returnedToScreen = returned;
    input.calendar = calendar;
    apply(TransitionPolicy::evaluate(input), settings);

    // Wider than `returned`: every tick with an idle time below the threshold calls the hook, not
    // just the first after a pause.
    if ((returned || idle < idleThreshold) && m_hooks.userShowedUp)
        m_hooks.userShowedUp();
    if (m_hooks.syncHandoffBlock) {
        m_hooks.syncHandoffBlock(TransitionPolicy::handoffBlock(m_state.plan().items, now, settings,
                                     m_evenings.around(now, settings, calendar, m_hooks.texts)),
            now);
    }
}

void TransitionEngine::apply(const TransitionDecision &decision, const DaySettings &settings)
{
    const bool hardMode = decision.hide && std::holds_alternative<HideReason::HardMode>(decision.hide->reason);
    const bool feierabend = decision.hide && std::holds_alternative<HideReason::Feierabend>(decision.hide->reason);

    // The installed coding tools are looked up once per locked period.
    const bool toolsLocked = settings.lockCodingTools && (hardMode || feierabend);
    // The list is kept until the lock ends, so a tool installed meanwhile is found only in the
    // next locked period. Without a hook the list is empty but present, which the dereference
    // below relies on.
    if (!toolsLocked)
        m_toolBundleIDs.reset();
    else if (!m_toolBundleIDs)
        m_toolBundleIDs = m_hooks.installedTools ? m_hooks.installedTools() : QStringList();

    QSet<QString> blocked(settings.blockedBundleIDs.begin(), settings.blockedBundleIDs.end());
    if (toolsLocked)
        blocked.unite(QSet<QString>(m_toolBundleIDs->begin(), m_toolBundleIDs->end()));
    // The set must be current before enable() sweeps by it. It is compared first because
    // setBundleIDs() writes to the settings even for an equal set, which would happen on every
    // tick.
    if (blocked != m_blocker.bundleIDs())
        m_blocker.setBundleIDs(blocked);

    if (decision.hide) {
        // Each tick that still hides pushes the switch-off back, so blockerSeconds has to be
        // longer than the tick interval or the blocker would lapse in between.
        m_blocker.enable(blockerSeconds);
        m_blockerOwned = true;
    } else if (m_blockerOwned) {
        m_blocker.disable();
        m_blockerOwned = false;
    }

    QPointer<TransitionEngine> self(this);
    StatusPillActions actions;
    // The banner is captured by value, so a click acknowledges the one that was drawn with these
    // actions, even if a later decision names another.
    actions.dismissBanner = [self, banner = decision.banner] {
        if (!self)
            return;
        if (banner) {
            self->m_memory.acked.insert(Ack::banner(banner->item.id));
            self->persist();
        }
        self->m_pill->hide(false);
    };
    actions.imAway = [self] {
        if (self)
            self->imAway();
    };
    actions.openJoker = [self] {
        if (self)
            self->reopenFeierabend();
    };

    m_status.apply(decision.hide, m_state.settings().jokersPerDay);

    if (!decision.hide) {
        if (decision.banner)
            m_pill->show({ StatusPillContent::Upcoming { *decision.banner } }, actions);
        else
            m_pill->hide(false);
    } else if (const auto *mode = std::get_if<HideReason::HardMode>(&decision.hide->reason)) {
        m_pill->show({ StatusPillContent::HardMode { mode->item } }, actions);
    } else if (const auto *lock = std::get_if<HideReason::Feierabend>(&decision.hide->reason)) {
        if (m_hooks.sidebarVisible && m_hooks.sidebarVisible())
            m_pill->hide(false);
        else
            m_pill->show({ StatusPillContent::Feierabend { lock->jokersRemaining } }, actions);
    } else if (const auto *pause = std::get_if<HideReason::SittingBreak>(&decision.hide->reason)) {
        m_pill->show({ StatusPillContent::Pause { pause->until } }, actions);
    }

    if (decision.overlay) {
        const OverlayRequest &request = *decision.overlay;
        // A screen already up gives way only to another kind of higher priority: over priority 2,
        // a request of 3 is presented and one of 2 is not. The same kind is never presented again
        // over itself, which would restart its countdown every tick. A request turned down is not
        // queued; the policy has to ask again.
        if (!m_presented || (m_presented->kind != request.kind() && m_presented->priority < request.priority()))
            present(request);
    }

    // Screens that only make sense while the policy still asks for them.
    const auto requested
        = [&](OverlayRequest::Kind kind) { return decision.overlay && decision.overlay->kind() == kind; };
    if (m_presented && m_presented->kind == OverlayRequest::Kind::Feierabend
        && !requested(OverlayRequest::Kind::Feierabend))
        m_overlay.hide();
    if (m_presented && m_presented->kind == OverlayRequest::Kind::Checkout
        && !requested(OverlayRequest::Kind::Checkout))
        m_overlay.hide();
    // Tied to the lock and not to a request: the prompt stays while the hiding reason is
    // Feierabend, even if the policy asks for another screen or none.
    if (m_presented && m_presented->kind == OverlayRequest::Kind::WhyPrompt && !feierabend)
        m_overlay.hide();
}

void TransitionEngine::imAway()
{
    // The item is looked up at the moment of the click, and without an active one nothing is
    // acknowledged.
    const auto item = TransitionPolicy::activeItem(m_state.plan().items, m_clock.now());
    if (item)
        away(item->id);
}

void TransitionEngine::away(const QString &itemID)
{
    // Inserted before the tick below, so the policy already sees the acknowledgement when it
    // decides again.
    m_memory.acked.insert(Ack::away(itemID));
    if (m_presented && m_presented->kind == OverlayRequest::Kind::Escalation)
        m_overlay.hide();
    persist();
    tick();
}

void TransitionEngine::presentCheckIn(PlainAction escape, PlainAction onEnd, ScreenContent content)
{
    // Gives way to any screen already up and to the end-of-work lock. The call is then dropped,
    // and neither callback runs.
    if (m_presented || m_status.lock())
        return;
    show(OverlayRequest::Kind::CheckIn, 0, std::nullopt, std::move(escape), std::move(onEnd), std::move(content));
}

void TransitionEngine::reopenFeierabend()
{
    // Only lifts the dismissal; whether the screen comes back is up to the policy in the tick
    // below.
    m_memory.feierabendScreenDismissed = false;
    persist();
    tick();
}

void TransitionEngine::closeLock()
{
    // With the last idle time at 0, the tick below cannot take the user's own click for a return
    // from a pause.
    m_lastIdle = 0;
    m_memory.feierabendScreenDismissed = true;
    m_overlay.hide();
    persist();
    tick();
}

void TransitionEngine::closeAndTick()
{
    // Hidden first, so the screen's end callback has run before the memory is stored and the next
    // decision is made.
    m_overlay.hide();
    persist();
    tick();
}

int TransitionEngine::jokersUsed(const QDateTime &now) const
{
    const auto record = m_state.history().constFind(DayKey::string(now, m_state.calendar()));
    // A day without a record counts as no jokers used.
    return record == m_state.history().constEnd() ? 0 : record->jokersUsed;
}

QString TransitionEngine::appName(const QString &appId) const
{
    if (m_hooks.appName)
        return m_hooks.appName(appId);
    return AppDisplayName::name(appId);
}

#include "moc_TransitionEngine.cpp"
