#pragma once

// Read-only answers about the day that the views take from the state document: what the timeline
// shows, what runs now and next, what is overdue, which mascot picture fits, how long until the
// end of work. The answers come from the document, the current moment and the calendar as they
// are when the view is made; nothing is changed, and the view gathers today's timeline only once,
// so it is made anew for each state of the document it answers for.

#include "model/ItemExtras.h"
#include "model/StoredState.h"
#include "shell/DockPhase.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the now card shows.
struct NowPhase
{
    enum class Kind { Running, ShortBreak, Upcoming, Evening, DayDone };

    Kind kind = Kind::DayDone;
    // The running or the next item; absent in the evening and when the day is done.
    std::optional<PlanItem> item;

    friend bool operator==(const NowPhase &, const NowPhase &) = default;
};

class StateView
{
public:
    // The view keeps references: the document and the calendar must outlive it.
    StateView(const StoredState &state, const QDateTime &now, const Calendar &calendar);

    const QDateTime &now() const { return m_now; }
    QDateTime todayStart() const;
    QString todayKey() const;

    // Today's start plus the minutes as a local clock time; beyond 1440 lands on the next day.
    QDateTime dateAtMinute(int minutes) const;

    // Today's plan items that take time and were not skipped, with today's reminders, by start;
    // items that start together keep their order, plan items before reminders.
    QList<PlanItem> timelineItems() const;
    // The reminders of today as items: due before today's end, open or done today.
    QList<PlanItem> reminderItems() const;
    // The note and attachments of the item's task; empty extras when there are none.
    ItemExtras extras(const QString &itemID) const;
    int doneCount() const;
    MascotPose mascotPose() const;
    // Seconds until the effective work end; absent when it is not ahead.
    std::optional<double> timeToFeierabend() const;
    bool isWorkday() const;
    // The check-in when it belongs to today.
    std::optional<CheckIn> todayCheckIn() const;
    int wakeMinute() const;
    int sleepMinute() const;
    std::optional<QDateTime> plannerCheckedAt(const std::optional<QDateTime> &lastPlannerRun) const;
    // What is overdue: today's blocks whose time passed undone (with older reminders), and the
    // tasks that missed their deadline while no block carries them. Every view counts and lists
    // overdue work from these two lists.
    QList<PlanItem> overdueItems() const;
    QList<OpenTask> missedDeadlineTasks() const;
    // The number of both lists together.
    int overdueCount() const;
    // The open tasks behind that overdue work (a missed deadline or an overdue block), and all
    // the others, each in their order.
    QList<OpenTask> overdueTasks() const;
    QList<OpenTask> undatedTasks() const;
    // The plan's open items that start after now, by start, at most `count`.
    QList<PlanItem> upcoming(qsizetype count) const;
    // Seconds on the timeline per category, pauses left out, in the order of the categories.
    QList<std::pair<Category, double>> categoryDurations() const;
    NowPhase nowPhase() const;
    // The path of today's outreach contact list: the first plan item's that carries one,
    // unchanged, else the first enabled routine's with "<yyyy-MM-dd>" replaced by today's key.
    std::optional<QString> linkedInPath() const;

    // The first open plan item, in plan order, that runs at this moment.
    std::optional<PlanItem> currentItem() const;
    // The open plan item with the earliest start after now; the earlier in the plan on a tie.
    std::optional<PlanItem> nextItem() const;
    // Whether the morning check-in is due.
    bool needsCheckIn(bool needsOnboarding) const;

    // Whether the first-run onboarding must be shown: as the launch decided where it decided
    // (`TestSwitches::onboardingOverride`), else while the settings say it is not done.
    static bool needsOnboarding(std::optional<bool> override, const DaySettings &settings);

private:
    DaySettings effectiveSettings() const;

    const StoredState &m_state;
    QDateTime m_now;
    const Calendar &m_calendar;
    mutable std::optional<QList<PlanItem>> m_timeline;
};
