#pragma once

// The one live copy of the user's data and the only way to change it. Every view and service
// reads the state document through this object and changes it through it; nothing else holds
// the document or writes the state file.
//
// Each persisted field of the document is a property of its own, plus the live ones (`now`, the
// last planner run and the replan note). A property notifies only when its value really changes,
// so views redraw exactly when what they show has changed. Changes follow one pattern: copy the
// document out (`snapshot`), apply a pure operation to the copy, and write it back, either through
// `commit` (which also deletes image files that nothing references any more) or directly.
//
// Saving is debounced: a burst of changes writes the file once, 0.4 seconds after the last one.
// Main thread only.

#include "model/PostponeDecision.h"
#include "model/StoredState.h"
#include "planner/PlannerInput.h"
#include "planner/ReplanReport.h"
#include "planner/TextLookup.h"
#include "storage/AttachmentFiles.h"
#include "storage/Backup.h"
#include "support/Calendar.h"
#include "views/StateView.h"
#include "views/UiTexts.h"
#include "weekly/PraiseRules.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class Clock;
class JSONStore;

// What the last replan that had something to report changed, and when (by the clock, not the
// state's `now`).
struct ReplanNote
{
    ReplanReport report;
    QDateTime at;
    friend bool operator==(const ReplanNote &, const ReplanNote &) = default;
};

// Names for the property types whose spelling has a comma or is long.
namespace AppStateTypes {
using DayRecords = QMap<QString, DayRecord>;
using Dismissals = QMap<QString, Dismissal>;
using ExtrasByItem = QMap<QString, ItemExtras>;
using ShownPraise = QMap<QString, QDateTime>;
using Purposes = QMap<QString, BlockPurpose>;
using CheckInValue = std::optional<CheckIn>;
using OptionalTime = std::optional<QDateTime>;
using OptionalNote = std::optional<ReplanNote>;
} // namespace AppStateTypes

class AppState : public QObject
{
    Q_OBJECT

    // The document, one property per key.
    Q_PROPERTY(DaySettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QList<Routine> routines READ routines WRITE setRoutines NOTIFY routinesChanged)
    Q_PROPERTY(AppStateTypes::CheckInValue checkIn READ checkIn WRITE setCheckIn NOTIFY checkInChanged)
    Q_PROPERTY(AppStateTypes::DayRecords history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(QList<OpenTask> openTasks READ openTasks WRITE setOpenTasks NOTIFY openTasksChanged)
    Q_PROPERTY(DayPlan plan READ plan WRITE setPlan NOTIFY planChanged)
    Q_PROPERTY(AppStateTypes::Dismissals dismissals READ dismissals WRITE setDismissals NOTIFY dismissalsChanged)
    Q_PROPERTY(QList<PlanItem> fixedEvents READ fixedEvents WRITE setFixedEvents NOTIFY fixedEventsChanged)
    Q_PROPERTY(AppStateTypes::OptionalTime fixedEventsFetchedAt READ fixedEventsFetchedAt WRITE setFixedEventsFetchedAt
            NOTIFY fixedEventsFetchedAtChanged)
    Q_PROPERTY(WriteBackQueue writeBack READ writeBack WRITE setWriteBack NOTIFY writeBackChanged)
    Q_PROPERTY(QSet<QString> completableSourceKeys READ completableSourceKeys WRITE setCompletableSourceKeys NOTIFY
            completableSourceKeysChanged)
    Q_PROPERTY(QList<Reminder> reminders READ reminders WRITE setReminders NOTIFY remindersChanged)
    Q_PROPERTY(AppStateTypes::ExtrasByItem extras READ extras WRITE setExtras NOTIFY extrasChanged)
    Q_PROPERTY(HealthState health READ health WRITE setHealth NOTIFY healthChanged)
    Q_PROPERTY(QList<Goal> goals READ goals WRITE setGoals NOTIFY goalsChanged)
    Q_PROPERTY(AppStateTypes::ShownPraise praised READ praised WRITE setPraised NOTIFY praisedChanged)
    Q_PROPERTY(
        AppStateTypes::Purposes blockPurposes READ blockPurposes WRITE setBlockPurposes NOTIFY blockPurposesChanged)
    // Live values.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(AppStateTypes::OptionalTime lastPlannerRun READ lastPlannerRun NOTIFY lastPlannerRunChanged)
    Q_PROPERTY(AppStateTypes::OptionalNote replanNote READ replanNote NOTIFY replanNoteChanged)
    Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY settingsChanged)
    // The zone of the user's days, which follows the system's while the program runs.
    Q_PROPERTY(QByteArray timeZoneID READ timeZoneID NOTIFY calendarChanged)

public:
    using DayRecords = AppStateTypes::DayRecords;
    using Dismissals = AppStateTypes::Dismissals;
    using ExtrasByItem = AppStateTypes::ExtrasByItem;
    using ShownPraise = AppStateTypes::ShownPraise;
    using Purposes = AppStateTypes::Purposes;
    using CheckInValue = AppStateTypes::CheckInValue;
    using OptionalTime = AppStateTypes::OptionalTime;
    using OptionalNote = AppStateTypes::OptionalNote;

    // Refines a quick input into a task; nothing when the text gives none. The task's own
    // identifier is replaced by the provisional task's.
    using QuickInputEstimator = std::function<QCoro::Task<std::optional<OpenTask>>(QString text)>;

    static constexpr int saveDelayMs = 400;
    static constexpr int screenTimeSaveDelayMs = 300'000;

    // What the way the program was started decides for the state: where attachment images live,
    // and whether onboarding is forced on or off regardless of the settings.
    struct Options
    {
        AttachmentFiles attachments = AttachmentFiles::standardDirectory();
        std::optional<bool> onboarding;
    };

    // Loads the document from `store` (none: nothing is ever loaded or saved, the in-memory mode
    // of sample data), rolls the day over and replans. The store and the clock must outlive this
    // object. `plannerTexts` gives the planner its texts, `uiTexts` the texts of the derived views.
    AppState(JSONStore *store, const Clock &clock, const Calendar &calendar, Options options, TextLookup plannerTexts,
        UiTexts uiTexts, QObject *parent = nullptr);
    ~AppState() override;

    // ---- The document ---------------------------------------------------------------------
    const DaySettings &settings() const { return m_doc.settings; }
    const QList<Routine> &routines() const { return m_doc.routines; }
    const CheckInValue &checkIn() const { return m_doc.checkIn; }
    const DayRecords &history() const { return m_doc.history; }
    const QList<OpenTask> &openTasks() const { return m_doc.openTasks; }
    const DayPlan &plan() const { return m_doc.plan; }
    const Dismissals &dismissals() const { return m_doc.dismissals; }
    const QList<PlanItem> &fixedEvents() const { return m_doc.fixedEvents; }
    const OptionalTime &fixedEventsFetchedAt() const { return m_doc.fixedEventsFetchedAt; }
    const WriteBackQueue &writeBack() const { return m_doc.writeBack; }
    const QSet<QString> &completableSourceKeys() const { return m_doc.completableSourceKeys; }
    const QList<Reminder> &reminders() const { return m_doc.reminders; }
    const ExtrasByItem &extras() const { return m_doc.extras; }
    const HealthState &health() const { return m_doc.health; }
    const QList<Goal> &goals() const { return m_doc.goals; }
    const ShownPraise &praised() const { return m_doc.praised; }
    const Purposes &blockPurposes() const { return m_doc.blockPurposes; }

    // Setters store silently when the value equals the current one; no other side effect.
    void setSettings(const DaySettings &value);
    void setRoutines(const QList<Routine> &value);
    void setCheckIn(const CheckInValue &value);
    void setHistory(const DayRecords &value);
    void setOpenTasks(const QList<OpenTask> &value);
    void setPlan(const DayPlan &value);
    void setDismissals(const Dismissals &value);
    void setFixedEvents(const QList<PlanItem> &value);
    void setFixedEventsFetchedAt(const OptionalTime &value);
    void setWriteBack(const WriteBackQueue &value);
    void setCompletableSourceKeys(const QSet<QString> &value);
    void setReminders(const QList<Reminder> &value);
    void setExtras(const ExtrasByItem &value);
    void setHealth(const HealthState &value);
    void setGoals(const QList<Goal> &value);
    void setPraised(const ShownPraise &value);
    void setBlockPurposes(const Purposes &value);

    // ---- Live values -------------------------------------------------------------------------
    // The current time as the rest of the program sees it; the application's clock advances it.
    // Setting it replans nothing.
    const QDateTime &now() const { return m_now; }
    void setNow(const QDateTime &value);
    const OptionalTime &lastPlannerRun() const { return m_lastPlannerRun; }
    // For a plan laid out as if the planner had run then (the sample days); a replan sets it itself.
    void setLastPlannerRun(const OptionalTime &value);
    const OptionalNote &replanNote() const { return m_replanNote; }

    const Calendar &calendar() const { return m_calendar; }
    QByteArray timeZoneID() const { return m_calendar.timeZone().id(); }
    // After the system's time zone changed: days and clock times are the new zone's from now
    // on, so the day rolls over if it must and is planned again.
    void setCalendar(const Calendar &calendar);
    // The clock the state reads wall-clock times from, such as the replan note's time.
    const Clock &clock() const { return m_clock; }
    const AttachmentFiles &attachmentFiles() const { return m_attachmentFiles; }
    JSONStore *store() const { return m_store; }

    // ---- Snapshot, commit and saving -------------------------------------------------------
    StoredState snapshot() const { return m_doc; }
    // Assigns every field first and notifies afterwards, in document order, only for the fields
    // that changed; no observer sees half a document.
    void setSnapshot(const StoredState &state);
    // Writes the document back, deletes the image files that the current document referenced and
    // the new one no longer does, and with `save` schedules a save.
    void commit(const StoredState &state, bool save);
    // (Re)starts the delayed save; a newer request restarts the wait. Nothing without a store.
    void scheduleSave(int delayMs = saveDelayMs);
    bool savePending() const { return m_saveTimer.isActive(); }
    // Cancels the delayed save and writes at once; bytes equal to the last ones written are not
    // written again. A failure is logged and the next save tries again.
    void saveNow();

    // ---- Backups ---------------------------------------------------------------------------------
    // Writes a backup of the current state to `path`, replacing a file that is there, stamped
    // with the system's time (a test clock does not move it). Nothing on success, else why not;
    // refused while the state file is kept unread, since what is shown then is a stand-in.
    std::optional<QString> exportBackup(const QString &path) const;
    // Makes the backup's state this one: a safety copy of the current state goes beside the state
    // file first, the imported state (with nothing left to write back to the sources) is brought
    // to today and saved, then published and replanned. Nothing on success, else why not; then
    // nothing here has changed. Without a store nothing happens.
    std::optional<QString> importBackup(const Backup &backup);

    // ---- Replanning ----------------------------------------------------------------------------
    // Moves the document to the day of `now`; false when it is already there.
    bool applyRollover();
    PlannerInput plannerInput(const StoredState &state, bool reorder) const;
    // Rolls over, runs one planning pass, keeps its note when it has something to report, and
    // schedules a save.
    void replan(bool reorder = false, const QSet<QString> &tidied = {});
    // Releases one item so the next pass places it afresh, and replans.
    void replanItem(const QString &itemID);

    // ---- Derived answers -------------------------------------------------------------------------
    // Valid until the next change of this object.
    StateView view() const { return StateView(m_doc, m_now, m_calendar); }
    std::optional<PlanItem> currentItem() const { return view().currentItem(); }
    std::optional<PlanItem> nextItem() const { return view().nextItem(); }
    // Never while the state file is kept unread: its owner may long have finished the wizard.
    bool needsOnboarding() const;
    bool needsCheckIn() const { return view().needsCheckIn(needsOnboarding()); }
    QString changesText() const;
    QString detailLine(const PlanItem &item) const;

    // ---- Operations ------------------------------------------------------------------------------
    void toggleDone(const QString &itemID);
    void moveToTomorrow(const QString &itemID);
    void postpone(const QString &itemID);
    void startNow(const QString &itemID, int minutes);
    void laterToday(const QString &itemID);
    void complete(const QString &itemID);
    void reschedule(const QString &itemID, const QDateTime &to);
    void resolveItem(const QString &itemID, PostponeDecision decision);
    void resolvePostponed(const QString &taskID, PostponeDecision decision);
    void tidyUp();
    void setPurpose(const BlockPurpose &purpose, const QString &title);
    void checkInNow();
    void submitCheckIn(CheckIn checkIn, const std::optional<HealthState> &health = std::nullopt);
    struct PreparedCheckIn
    {
        StoredState state;
        QSet<QString> tidied;
    };
    // The document a check-in would give, for the submission and for the form's preview;
    // changes nothing here.
    PreparedCheckIn preparedCheckIn(CheckIn checkIn, const std::optional<HealthState> &health) const;
    // One planning pass over a document, stored nowhere: what a replan of it would give.
    DayPlan plannedFor(const StoredState &state, bool reorder) const;
    void updateHealth(const HealthState &health);
    bool addReminder(const Reminder &reminder, const std::optional<ItemExtras> &extras = std::nullopt);
    void updateExtras(const QString &itemKey, const std::function<void(ItemExtras &)> &edit);
    // Adds a provisional 30-minute focus task at once and replans; the estimator, when set, refines
    // it later. Returns the new task's identifier, nothing for an empty text.
    std::optional<QString> addQuickInput(const QString &text);
    void setQuickInputEstimator(QuickInputEstimator estimator) { m_quickInputEstimator = std::move(estimator); }
    qint64 stepsToday(const Goal &goal) const;
    qint64 steps(const Goal &goal) const;
    QList<PraiseRules::Earned> earnedPraise() const;
    std::optional<Praise> takePraise();
    void addScreenMinutes(int minutes, const QString &dayKey);

Q_SIGNALS:
    void settingsChanged();
    void routinesChanged();
    void checkInChanged();
    void historyChanged();
    void openTasksChanged();
    void planChanged();
    void dismissalsChanged();
    void fixedEventsChanged();
    void fixedEventsFetchedAtChanged();
    void writeBackChanged();
    void completableSourceKeysChanged();
    void remindersChanged();
    void extrasChanged();
    void healthChanged();
    void goalsChanged();
    void praisedChanged();
    void blockPurposesChanged();
    void nowChanged();
    void lastPlannerRunChanged();
    void replanNoteChanged();
    // A backup replaced the state; the daily backup writes today's file again.
    void backupImported();
    void calendarChanged();

private:
    // Stores the value and answers whether it differed.
    template<typename T> static bool assign(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    void load();
    void applyEstimate(const QString &taskID, OpenTask estimated);

    JSONStore *m_store;
    const Clock &m_clock;
    Calendar m_calendar;
    const std::optional<bool> m_onboardingOverride;
    const TextLookup m_plannerTexts;
    const UiTexts m_uiTexts;
    const AttachmentFiles m_attachmentFiles;

    StoredState m_doc;
    QDateTime m_now;
    OptionalTime m_lastPlannerRun;
    OptionalNote m_replanNote;

    QTimer m_saveTimer;
    // What the last successful save wrote, so an unchanged document is not written again.
    std::optional<QByteArray> m_lastWritten;
    QuickInputEstimator m_quickInputEstimator;
};
