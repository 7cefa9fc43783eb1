#pragma once

// The sample data of a dry run with "kolvexaSampleData": a rich German sample day, a crowded
// day, a sick morning and weeks of progress. Each builder takes the state document as it is and
// returns it with the sample records in place, with the moment the state's clock is to show;
// writing it into the state object, and the files the samples point to, is the caller's work.

#include "model/StoredState.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QUuid>

#include <functional>
#include <optional>

namespace SampleData {

struct Sample
{
    StoredState state;
    QDateTime now;
    std::optional<QDateTime> lastPlannerRun;
};

// Gives the identifiers of changes and attachments; tests pass a counter.
using NewUuid = std::function<QUuid()>;

// "HH:mm" on the day that begins at `dayStart`: that many minutes after it.
QDateTime at(const QDateTime &dayStart, QStringView clock);

// The base day as at `nowMinutes` after the day start (the program uses 10:40): twelve plan
// items, seven open tasks, three goals and one task deferred to tomorrow. Settings, routines,
// check-in, history, fixed events, dismissals and health stay as they are.
Sample baseDay(StoredState state, const QDateTime &dayStart, int nowMinutes, bool withLinkedIn,
    const Calendar &calendar, const NewUuid &newUuid);

// Where the caller put the sample files; a missing file leaves its attachment out (the PDF's
// attachment is kept even when writing it failed, pointing to where it should be).
struct SampleFiles
{
    std::optional<QString> offersPdf;
    std::optional<QString> tyrePicture;
};
inline constexpr auto offersPdfName = "$100M Offers.pdf";
inline constexpr auto offersPdfBytes = "%PDF-1.4\n";

// The outreach list of the base day's "linkedin" block: a table and heading blocks under two
// products, so the pane shows its filter chips. The installer writes it into the demonstration's
// own folder and points the block at it.
inline constexpr auto contactListName = "Kontakte-Outreach.md";
QByteArray contactListText();
StoredState withContactList(StoredState state, const QString &path);

// The base day's notes, attachments and reminders (only in sample mode): extras for "vertrieb",
// "content" and the reminder "reifen", and the two reminders.
StoredState withAttachmentsAndReminders(
    StoredState state, const QDateTime &dayStart, const SampleFiles &files, const NewUuid &newUuid);

// A crowded day with overlapping blocks; `late` puts the clock at 11:10 with two overdue tasks
// and an overdue reminder, otherwise at 07:40.
Sample denseDay(StoredState state, const QDateTime &dayStart, bool late, const Calendar &calendar);

// A morning at 08:10 on which the user has been sick since yesterday. The state object stores
// the health through its health update, which replans; this builder sets it in the document.
Sample sickDay(
    StoredState state, const QDateTime &dayStart, SickSeverity severity, bool canWork, const Calendar &calendar);

// Five habit routines and up to twelve weeks of history up to `now`, with goal steps, and the
// start dates of the goals "fit", "quesk" and "growth" (other goals lose theirs).
Sample progress(StoredState state, const QDateTime &now, const Calendar &calendar);

} // namespace SampleData
