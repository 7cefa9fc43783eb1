#pragma once

// The root of everything kept between runs: one plain value, written as one JSON object (the
// state file, and the "state" member of a backup).

#include "model/BlockPurpose.h"
#include "model/CheckIn.h"
#include "model/DayPlan.h"
#include "model/DayRecord.h"
#include "model/DaySettings.h"
#include "model/Dismissal.h"
#include "model/Goal.h"
#include "model/HealthState.h"
#include "model/ItemExtras.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "model/PostponeDecision.h"
#include "model/RecordHash.h"
#include "model/Reminder.h"
#include "model/Routine.h"
#include "model/WriteBackQueue.h"
#include "support/Calendar.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

struct StoredState
{
    DaySettings settings;
    QList<Routine> routines;
    // The latest morning check-in; cleared at the day rollover.
    std::optional<CheckIn> checkIn;
    // Day key → what happened on that day.
    QMap<QString, DayRecord> history;
    QList<OpenTask> openTasks;
    // The plan of the current day; its day key (empty before the first rollover) names the day
    // the document is on.
    DayPlan plan;
    // Source key → when the user struck it off.
    QMap<QString, Dismissal> dismissals;
    QList<PlanItem> fixedEvents;
    // The last pull at which at least one source answered.
    std::optional<QDateTime> fixedEventsFetchedAt;
    WriteBackQueue writeBack;
    // Keys of tasks pulled from a source, whose completion may be written back there.
    QSet<QString> completableSourceKeys;
    QList<Reminder> reminders;
    // Item key (a plan item's task identifier, or "reminder:" + a reminder's identifier) → its note
    // and attachments.
    QMap<QString, ItemExtras> extras;
    HealthState health;
    QList<Goal> goals;
    // Praise key → when that praise was shown.
    QMap<QString, QDateTime> praised;
    // Purpose key of a block title → what such blocks serve.
    QMap<QString, BlockPurpose> blockPurposes;

    // The dismissals that documents from before dismissals had dates get for their struck keys:
    // each key once, without a deadline, struck at `now`.
    static QMap<QString, Dismissal> legacyDismissals(const QStringList &keys, const QDateTime &now);

    // What a document without usable settings reads: the defaults, except that onboarding counts
    // as done, because a document exists only after a first run.
    static DaySettings fallbackSettings();

    // Reads a document. No key is required; a missing or null key gives its empty value. Strict
    // mode fails at the first bad value, in the order of the fields above; lossy mode falls back
    // to the empty value of a bad key and drops bad list elements, failing only when the value is
    // no object. `now`, the time of decoding, stamps dismissals migrated from
    // "dismissedSourceKeys". Throws Json::DecodeError.
    static StoredState fromJson(const QJsonValue &value, const QDateTime &now);
    // The same, with the error as a value.
    static Json::Decoded<StoredState> decode(const QJsonValue &value, const QDateTime &now);

    // Every key, except "checkIn" and "fixedEventsFetchedAt" while they are absent. Throws
    // Json::EncodeError for a value JSON cannot hold (a NaN duration, an invalid point in time).
    QJsonValue toJson() const;
    Json::Encoded<StoredState> encode() const;

    // ---- Pure operations ----------------------------------------------------------------------
    // Each changes this document in place and never fails; where it answers a Boolean, false
    // means nothing changed, so the caller can drop its copy. Clocks, calendars and new
    // identifiers come in as arguments.

    // Single items and tasks (ItemOperations.cpp). An item's task is the open task whose id is
    // the item's id without a trailing "#" and digits.
    void toggleDone(const QString &itemID);
    bool moveToTomorrow(const QString &itemID, const QDateTime &now, const Calendar &calendar, const QUuid &changeID);
    void updateHealth(const HealthState &health);
    void resolvePostponed(const QString &taskID, PostponeDecision decision, const QDateTime &now);
    bool resolveItem(const QString &itemID, PostponeDecision decision, const QDateTime &now);
    void releaseForReplan(const QString &itemID);
    // A deadline the state cannot hold (Json::isStorableInstant) counts as none given.
    void applyQuickEstimate(const OpenTask &estimated, double placeholderEstimate);
    WriteBackQueue::Actions syncWriteBack(const QDateTime &now);

    // Work that is late, unplanned or to be moved (OverdueActions.cpp).
    bool complete(const QString &id, const QDateTime &now);
    bool postponeTask(const QString &taskID, const QDateTime &now, const Calendar &calendar, const QUuid &changeID);
    bool laterToday(const QString &id, const QDateTime &now);
    // Refuses a target the state cannot hold (Json::isStorableInstant).
    bool reschedule(const QString &id, const QDateTime &to, const QDateTime &now, const Calendar &calendar);
    bool place(const QString &id, const QDateTime &start, double duration, const QDateTime &now);
    // The identifier itself when no plan item carries it, else the first free "<id>#n" from n = 2.
    QString freeItemID(const QString &id) const;
    // The open plan item of a task under the given identifier; its start is left for the caller.
    static PlanItem taskItem(const OpenTask &task, const QString &id);

    // Moves the document to the day of `now`; false when it is already there (Rollover.cpp). The
    // old day's goal steps are not banked here: `DayRollover::apply` banks them first.
    bool rollover(const QDateTime &now, const Calendar &calendar);

    // Reminders, by item key "reminder:" + identifier (ReminderOperations.cpp). `followUpID` is
    // the identifier a follow-up gets when completing a repeating reminder makes one.
    // Refuses a reminder with a point in time the state cannot hold (Json::isStorableInstant).
    bool addReminder(const Reminder &reminder, const std::optional<ItemExtras> &extras);
    bool completeReminder(
        const QString &itemKey, const QDateTime &now, const Calendar &calendar, const QString &followUpID);
    bool toggleReminder(
        const QString &itemKey, const QDateTime &now, const Calendar &calendar, const QString &followUpID);
    bool postponeReminder(const QString &itemKey, const QDateTime &now, const Calendar &calendar);
    void pruneReminders(const QDateTime &now);

    // Notes and attachments of items (ExtrasOperations.cpp).
    void updateExtras(const QString &itemKey, const QDateTime &now, const std::function<void(ItemExtras &)> &edit);
    void pruneExtras(const QDateTime &now);
    // The files of all image attachments.
    QSet<QString> imagePaths() const;

    friend bool operator==(const StoredState &, const StoredState &) = default;
    friend size_t qHash(const StoredState &s, size_t seed = 0)
    {
        return RecordHash::combine(seed, s.settings, s.routines, s.checkIn, s.history, s.openTasks, s.plan,
            s.dismissals, s.fixedEvents, s.fixedEventsFetchedAt, s.writeBack, s.completableSourceKeys, s.reminders,
            s.extras, s.health, s.goals, s.praised, s.blockPurposes);
    }
};
