#pragma once

// The scene words of a dry run: one word puts the program into a known state for a test, a
// screenshot or a demonstration. Reading a word is pure; what it does is the scene runner's work.
// Fixed words match the whole text exactly (letter case included, nothing trimmed); the others
// are a fixed prefix followed by an argument, which may be empty and may itself contain ":".

#include "model/HealthState.h"
#include "model/SidebarEdge.h"
#include "settings/SettingsSection.h"
#include "shell/Destination.h"

#include <QString>

#include <optional>
#include <variant>

namespace Scene {

// The full-screen and preview scenes of the transition engine.
struct CloseLock
{
    friend bool operator==(const CloseLock &, const CloseLock &) = default;
};
struct FeierabendPreview
{
    bool showSaved = false;
    friend bool operator==(const FeierabendPreview &, const FeierabendPreview &) = default;
};
struct SimulateReturn
{
    friend bool operator==(const SimulateReturn &, const SimulateReturn &) = default;
};
struct PillOpen
{
    friend bool operator==(const PillOpen &, const PillOpen &) = default;
};
struct CheckInRitual
{
    friend bool operator==(const CheckInRitual &, const CheckInRitual &) = default;
};
struct CheckoutRitual
{
    bool again = false;
    friend bool operator==(const CheckoutRitual &, const CheckoutRitual &) = default;
};
struct CheckoutPreview
{
    friend bool operator==(const CheckoutPreview &, const CheckoutPreview &) = default;
};

// Today's check-in submitted with its defaults after a pause; `forgetFirst` clears it before and
// shows the day pane, so the prompt can be seen coming and going.
struct CheckIn
{
    bool forgetFirst = false;
    friend bool operator==(const CheckIn &, const CheckIn &) = default;
};

// The week or routines pane, over the sample history in sample mode.
struct Progress
{
    DayView::Destination pane = DayView::Destination::Week;
    std::optional<RoutinesTab> tab;
    friend bool operator==(const Progress &, const Progress &) = default;
};

struct OverdueList
{
    friend bool operator==(const OverdueList &, const OverdueList &) = default;
};
struct ToggleDone
{
    QString id;
    friend bool operator==(const ToggleDone &, const ToggleDone &) = default;
};
struct StartNow
{
    QString id;
    int minutes = 0;
    friend bool operator==(const StartNow &, const StartNow &) = default;
};
struct NewReminder
{
    friend bool operator==(const NewReminder &, const NewReminder &) = default;
};
struct HandoffResume
{
    friend bool operator==(const HandoffResume &, const HandoffResume &) = default;
};
struct Settings
{
    SettingsSection section = SettingsSection::General;
    friend bool operator==(const Settings &, const Settings &) = default;
};
struct BugReport
{
    friend bool operator==(const BugReport &, const BugReport &) = default;
};
struct BlockStart
{
    QString id;
    friend bool operator==(const BlockStart &, const BlockStart &) = default;
};
// An argument that names no source closes the source popover.
struct SourceInfo
{
    std::optional<ItemSource> source;
    friend bool operator==(const SourceInfo &, const SourceInfo &) = default;
};
struct Dock
{
    SidebarEdge edge = SidebarEdge::Right;
    friend bool operator==(const Dock &, const Dock &) = default;
};
struct Detail
{
    QString id;
    friend bool operator==(const Detail &, const Detail &) = default;
};
struct Segment
{
    QString id;
    friend bool operator==(const Segment &, const Segment &) = default;
};
struct EventDetails
{
    QString id;
    friend bool operator==(const EventDetails &, const EventDetails &) = default;
};

// The crowded sample day in one of its modes.
struct Dense
{
    enum class Follow { Nothing, Reorder, TidyUp };
    QString mode;

    bool late() const;
    bool listShowsUndated() const;
    bool overdueListOpen() const;
    Follow follow() const;
    friend bool operator==(const Dense &, const Dense &) = default;
};
struct Empty
{
    friend bool operator==(const Empty &, const Empty &) = default;
};
struct Sick
{
    SickSeverity severity = SickSeverity::Light;
    bool canWork = true;
    friend bool operator==(const Sick &, const Sick &) = default;
};

using Word = std::variant<CloseLock, FeierabendPreview, SimulateReturn, PillOpen, CheckIn, CheckInRitual,
    CheckoutRitual, CheckoutPreview, Progress, OverdueList, ToggleDone, StartNow, NewReminder, HandoffResume, Settings,
    BugReport, BlockStart, SourceInfo, Dock, Detail, Segment, EventDetails, Dense, Empty, Sick>;

// The scene a word asks for, or nothing when it asks for none. Words of the sample days apply
// only in `sampleMode`; "weather:" words belong to the weather service and read as nothing here.
std::optional<Word> read(const QString &word, bool sampleMode);

} // namespace Scene
