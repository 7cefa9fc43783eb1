// Construction, the properties, snapshot and commit, and saving.

#include "state/AppState.h"

#include "Clock.h"
#include "model/DayKey.h"
#include "planner/DayRollover.h"
#include "storage/JSONStore.h"
#include "storage/PrivateFolder.h"
#include "updates/AppVersion.h"
#include "views/ItemLines.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

AppState::AppState(JSONStore *store, const Clock &clock, const Calendar &calendar, Options options,
    TextLookup plannerTexts, UiTexts uiTexts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_calendar(calendar)
    , m_onboardingOverride(options.onboarding)
    , m_plannerTexts(std::move(plannerTexts))
    , m_uiTexts(std::move(uiTexts))
    , m_attachmentFiles(std::move(options.attachments))
    , m_now(clock.now())
    , m_saveTimer(this)
{
    // A state that loads nothing starts with an empty plan for today rather than the dayless plan
    // of an empty document.
    m_doc.plan.day = DayKey::string(m_now, m_calendar);

    m_saveTimer.setSingleShot(true);
    // Never early: the write is promised a full delay after the last change.
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_saveTimer, &QTimer::timeout, this, &AppState::saveNow);

    load();
    // The replan rolls the day over first; its save writes the file of a first start.
    replan();
}

AppState::~AppState() = default;

void AppState::load()
{
    if (!m_store)
        return;
    JSONStore::Loaded loaded = m_store->load(m_now);
    switch (loaded.outcome) {
    case JSONStore::Loaded::Outcome::Missing:
    case JSONStore::Loaded::Outcome::Read:
    case JSONStore::Loaded::Outcome::Unreadable: // the store has said why it keeps the file
        break;
    case JSONStore::Loaded::Outcome::Salvaged:
    case JSONStore::Loaded::Outcome::Unusable:
        qWarning().noquote() << u"Kolvexa: the state file was damaged (%1); it was set aside as %2"_s.arg(
            loaded.problem, loaded.setAsidePath.isEmpty() ? u"nothing"_s : loaded.setAsidePath);
        break;
    }
    if (loaded.state)
        setSnapshot(*loaded.state);
}

// ---- Properties ------------------------------------------------------------------------------

void AppState::setSettings(const DaySettings &value)
{
    if (assign(m_doc.settings, value))
        Q_EMIT settingsChanged();
}

void AppState::setRoutines(const QList<Routine> &value)
{
    if (assign(m_doc.routines, value))
        Q_EMIT routinesChanged();
}

void AppState::setCheckIn(const CheckInValue &value)
{
    if (assign(m_doc.checkIn, value))
        Q_EMIT checkInChanged();
}

void AppState::setHistory(const DayRecords &value)
{
    if (assign(m_doc.history, value))
        Q_EMIT historyChanged();
}

void AppState::setOpenTasks(const QList<OpenTask> &value)
{
    if (assign(m_doc.openTasks, value))
        Q_EMIT openTasksChanged();
}

void AppState::setPlan(const DayPlan &value)
{
    if (assign(m_doc.plan, value))
        Q_EMIT planChanged();
}

void AppState::setDismissals(const Dismissals &value)
{
    if (assign(m_doc.dismissals, value))
        Q_EMIT dismissalsChanged();
}

void AppState::setFixedEvents(const QList<PlanItem> &value)
{
    if (assign(m_doc.fixedEvents, value))
        Q_EMIT fixedEventsChanged();
}

void AppState::setFixedEventsFetchedAt(const OptionalTime &value)
{
    if (assign(m_doc.fixedEventsFetchedAt, value))
        Q_EMIT fixedEventsFetchedAtChanged();
}

void AppState::setWriteBack(const WriteBackQueue &value)
{
    if (assign(m_doc.writeBack, value))
        Q_EMIT writeBackChanged();
}

void AppState::setCompletableSourceKeys(const QSet<QString> &value)
{
    if (assign(m_doc.completableSourceKeys, value))
        Q_EMIT completableSourceKeysChanged();
}

void AppState::setReminders(const QList<Reminder> &value)
{
    if (assign(m_doc.reminders, value))
        Q_EMIT remindersChanged();
}

void AppState::setExtras(const ExtrasByItem &value)
{
    if (assign(m_doc.extras, value))
        Q_EMIT extrasChanged();
}

void AppState::setHealth(const HealthState &value)
{
    if (assign(m_doc.health, value))
        Q_EMIT healthChanged();
}

void AppState::setGoals(const QList<Goal> &value)
{
    if (assign(m_doc.goals, value))
        Q_EMIT goalsChanged();
}

void AppState::setPraised(const ShownPraise &value)
{
    if (assign(m_doc.praised, value))
        Q_EMIT praisedChanged();
}

void AppState::setBlockPurposes(const Purposes &value)
{
    if (assign(m_doc.blockPurposes, value))
        Q_EMIT blockPurposesChanged();
}

void AppState::setNow(const QDateTime &value)
{
    if (assign(m_now, value))
        Q_EMIT nowChanged();
}

void AppState::setCalendar(const Calendar &calendar)
{
    if (!assign(m_calendar, calendar))
        return;
    Q_EMIT calendarChanged();
    replan();
}

void AppState::setLastPlannerRun(const OptionalTime &value)
{
    if (assign(m_lastPlannerRun, value))
        Q_EMIT lastPlannerRunChanged();
}

// ---- Snapshot, commit and saving -------------------------------------------------------------

void AppState::setSnapshot(const StoredState &state)
{
    // Which signals to send, in document order, decided before anything is assigned.
    using Signal = void (AppState::*)();
    QList<Signal> changed;
    const auto note = [&](bool differs, Signal signal) {
        if (differs)
            changed.append(signal);
    };
    note(m_doc.settings != state.settings, &AppState::settingsChanged);
    note(m_doc.routines != state.routines, &AppState::routinesChanged);
    note(m_doc.checkIn != state.checkIn, &AppState::checkInChanged);
    note(m_doc.history != state.history, &AppState::historyChanged);
    note(m_doc.openTasks != state.openTasks, &AppState::openTasksChanged);
    note(m_doc.plan != state.plan, &AppState::planChanged);
    note(m_doc.dismissals != state.dismissals, &AppState::dismissalsChanged);
    note(m_doc.fixedEvents != state.fixedEvents, &AppState::fixedEventsChanged);
    note(m_doc.fixedEventsFetchedAt != state.fixedEventsFetchedAt, &AppState::fixedEventsFetchedAtChanged);
    note(m_doc.writeBack != state.writeBack, &AppState::writeBackChanged);
    note(m_doc.completableSourceKeys != state.completableSourceKeys, &AppState::completableSourceKeysChanged);
    note(m_doc.reminders != state.reminders, &AppState::remindersChanged);
    note(m_doc.extras != state.extras, &AppState::extrasChanged);
    note(m_doc.health != state.health, &AppState::healthChanged);
    note(m_doc.goals != state.goals, &AppState::goalsChanged);
    note(m_doc.praised != state.praised, &AppState::praisedChanged);
    note(m_doc.blockPurposes != state.blockPurposes, &AppState::blockPurposesChanged);
    if (changed.isEmpty())
        return;
    m_doc = state;
    for (const Signal signal : std::as_const(changed))
        Q_EMIT(this->*signal)();
}

void AppState::commit(const StoredState &state, bool save)
{
    const QSet<QString> before = m_doc.imagePaths();
    const QSet<QString> after = state.imagePaths();
    setSnapshot(state);
    if (const QSet<QString> dropped = before - after; !dropped.isEmpty())
        m_attachmentFiles.remove(dropped);
    if (save)
        scheduleSave();
}

void AppState::scheduleSave(int delayMs)
{
    if (!m_store)
        return;
    m_saveTimer.start(delayMs);
}

void AppState::saveNow()
{
    m_saveTimer.stop();
    if (!m_store)
        return;
    const JSONStore::Encoding encoding = JSONStore::encode(m_doc);
    std::optional<QString> error = encoding.error;
    if (!error) {
        m_store->reportClamped(encoding.clamped);
        if (m_lastWritten == encoding.bytes)
            return;
        error = m_store->write(encoding.bytes);
        if (!error)
            m_lastWritten = encoding.bytes;
    }
    if (error)
        qWarning().noquote() << u"Kolvexa: saving state failed: "_s + *error;
}

// ---- Backups -------------------------------------------------------------------------------------

std::optional<QString> AppState::exportBackup(const QString &path) const
{
    // What is shown while the file is kept is a stand-in, not the user's data: as a backup it
    // would later replace the real day.
    if (m_store && m_store->keptFileReason())
        return m_store->keptFileReason();
    return Backup::write(path, m_doc, AppVersion::shortVersion(), QDateTime::currentDateTimeUtc());
}

std::optional<QString> AppState::importBackup(const Backup &backup)
{
    if (!m_store)
        return std::nullopt;
    const auto bringToToday = [this](StoredState &state) {
        if (DayRollover::apply(state, m_now, m_calendar)) {
            state.pruneReminders(m_now);
            state.pruneExtras(m_now);
        }
    };
    const Backup::Imported imported = Backup::import(
        backup, *m_store, m_doc, AppVersion::shortVersion(), QDateTime::currentDateTimeUtc(), bringToToday);
    if (!imported.state)
        return imported.error;

    // The file now holds the imported state: a save still waiting would write the old one, and
    // the bytes last written are the imported ones, so a later state equal to the old one is
    // still written.
    m_saveTimer.stop();
    m_lastWritten = JSONStore::encode(*imported.state).bytes;
    // Published as it is: the images of the old state stay, the safety copy refers to them.
    setSnapshot(*imported.state);
    replan();
    Q_EMIT backupImported();
    return std::nullopt;
}

// ---- Texts -----------------------------------------------------------------------------------

bool AppState::needsOnboarding() const
{
    // A state file that could not be read belongs to someone who may well have finished the
    // wizard; its answers could not be saved anyway.
    if (m_store && m_store->keptFileReason())
        return false;
    return StateView::needsOnboarding(m_onboardingOverride, m_doc.settings);
}

QString AppState::changesText() const
{
    return ItemLines::changesText(m_doc.plan, m_uiTexts);
}

QString AppState::detailLine(const PlanItem &item) const
{
    return ItemLines::detailLine(item, m_uiTexts, m_calendar);
}

#include "moc_AppState.cpp"
