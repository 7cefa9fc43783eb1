#pragma once

// Writes the sample days of a demonstration into the live state: the base day with its files,
// the crowded and the sick day, and weeks of progress. The records themselves come from
// `SampleData`; this class puts them into the state object, property by property, and writes the
// files the base day points to into the attachment folder.
//
// The days are laid out on the real calendar day: the test clock does not move them, so a
// demonstration started at "kolvexaClock 23:50" still shows today. Nothing here saves; only the
// sick day replans (through the health update), the others show the plan exactly as laid out.
// Main thread only.

#include "launch/TestSwitches.h"
#include "model/HealthState.h"
#include "support/Calendar.h"

#include <QDateTime>

#include <functional>
#include <optional>

class AppState;

class SampleInstaller
{
public:
    // The present moment without the test clock's offset.
    using RealNow = std::function<QDateTime()>;

    // The state must outlive the installer. The files and reminders of the base day are written
    // only when `switches` are those of sample mode.
    SampleInstaller(AppState &state, const Calendar &calendar, TestSwitches switches, RealNow realNow);

    // The base day as at `nowMinutes` after the start of today, with goals, a deferred task, and
    // in sample mode the notes, attachments, reminders and their files.
    void installBaseDay(int nowMinutes, bool withLinkedIn);
    // A day of overlapping blocks at 07:40, or with `late` at 11:10 with overdue tasks.
    void installDenseDay(bool late);
    // A morning at 08:10 of a sickness that began yesterday; the health update replans the day.
    void installSickDay(SickSeverity severity, bool canWork);
    // Habit routines and their history up to the state's current time, and the goals' starts.
    void installProgress();

private:
    QDateTime dayStart() const;
    std::optional<QString> writeOffersPdf() const;
    std::optional<QString> writeTyrePicture() const;
    // The outreach list of the "linkedin" block, in the demonstration's folder.
    std::optional<QString> writeContactList() const;

    AppState &m_state;
    const Calendar m_calendar;
    const TestSwitches m_switches;
    const RealNow m_realNow;
};
