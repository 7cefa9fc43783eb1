#pragma once

// The check-in presenter's memory: whether it has asked for the full-screen check-in ritual and
// that has not ended yet, and until when no new ritual may appear after the user put it off.
// Not persisted: after a restart the presenter starts idle.

#include <QDateTime>

#include <optional>

struct CheckInNudge
{
    // How long the ritual stays away after it was put off or ended without an answer.
    static constexpr qint64 quietSeconds = 600;

    bool visible = false;
    std::optional<QDateTime> quietUntil;

    // Whether the ritual may be asked for when the user shows up: a check-in is due, nothing
    // blocks it (another full-screen overlay, the end-of-work lock, the check-in pane in view),
    // the ritual is not up and the quiet time has passed (a quiet time equal to now has).
    bool mayPresent(bool needsCheckIn, bool blocked, const QDateTime &now) const;

    // The ritual was asked for.
    void presented() { visible = true; }
    // Put off (the later and adjust buttons, Escape, the user going to the form): quiet for a
    // while, whether or not the ritual was on the screen.
    void putOff(const QDateTime &now);
    // Answered, or no longer needed: back to idle without a quiet time.
    void reset();
    // The overlay ended by whatever means; unless an answer came first, the next ritual waits.
    void ended(const QDateTime &now);
    // A change of whether a check-in is due or of the window's pane. Going to the form puts an
    // asked-for ritual off; a check-in no longer due resets. Answers whether a check-in ritual
    // on the screen must be taken down.
    bool observed(bool needsCheckIn, bool paneIsCheckIn, const QDateTime &now);

    friend bool operator==(const CheckInNudge &, const CheckInNudge &) = default;
};
