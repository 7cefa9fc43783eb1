#pragma once

// Reading and writing one root folder in the vdir layout: each subfolder is a collection (its
// name in a "displayname" file, else the folder's name), each ".ics" file in it holds one item.
// Plain functions without shared state, so reads can run on a worker thread.

#include "CalendarStore.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>

namespace VdirFolder {

template<typename T> struct Result
{
    std::optional<T> items; // nothing: an I/O error
    QString problem;
    QStringList skipped; // files that are no iCalendar documents
    QStringList tooLarge; // files left unread for their size
    // Entries that could not be read, by path, with why: they cannot be opened, are no regular
    // files (a pipe, a device), or nest components deeper than any calendar does.
    QMap<QString, QString> unreadable;
    QStringList capped; // identifiers of events whose occurrences were cut short
    QStringList unread; // files left unread when the read ran out of time
    qint64 steps = 0; // steps walked over recurrence rules
    QHash<QString, QString> index; // identifier -> the file that holds it
    QStringList collections; // the collection folders read

    // Something the folders hold was left out: a file too large or unreadable, occurrences over
    // the budget, or files after the read's time ran out.
    bool partial() const
    {
        return !tooLarge.isEmpty() || !unreadable.isEmpty() || !capped.isEmpty() || !unread.isEmpty();
    }
};

// The collection folders under the root, sorted.
QStringList collections(const QString &root);

// CPU time a read may take before the files it has not reached are left unread.
constexpr int readCpuMilliseconds = 2000;
// Steps over recurrence rules for a whole read. A step of libical costs tens of microseconds, so
// an honest calendar spends a few thousand; the rest guards against rules that would walk for
// minutes. Each rule may take a few more, so that an ordinary meeting behind a flood still arrives.
constexpr qint64 readSteps = 500000;

// A read whose `abandoned` flag is set ends before its next file, as failed: its reader has gone.
// An entry that cannot be read is left out and named in `unreadable`; only a root folder that
// cannot be read fails the read.

// Occurrences overlapping [from, to); recurring events expanded, each occurrence with the start
// its series gives it. `addresses` are the user's own (compared without "mailto:" and case). The
// occurrences kept are bounded per event, per file and per read (every event keeps its first), and
// so are the steps walked over rules; the events cut short are named in `capped`.
Result<QList<CalendarEvent>> readEvents(const QString &root, const QDateTime &from, const QDateTime &to,
    const Calendar &floating, const QStringList &addresses, const std::atomic_bool *abandoned = nullptr,
    int cpuMilliseconds = readCpuMilliseconds);

// A recurring to-do is read as its current occurrence, the one its DTSTART (or DUE) names; its
// identifier is the UID, "#" and that start as the file writes it, so that each occurrence has
// an identifier of its own.
Result<QList<CalendarTodo>> readTodos(
    const QString &root, const std::atomic_bool *abandoned = nullptr, int cpuMilliseconds = readCpuMilliseconds);

// The file under `root` that holds the to-do `identifier`, looked for file by file (the first by
// path, as a read finds it).
std::optional<QString> findTodo(const QString &root, const QString &identifier);

// Rewrites the to-do `identifier` in `file`, changing only the lines of its completion (and
// LAST-MODIFIED, DTSTAMP and SEQUENCE, which a change of a component asks for); every other byte
// stays. Completing one occurrence of a recurring to-do moves its DTSTART and DUE on to the next
// occurrence, as vdir tools and CalDAV clients do, and completes it only after its last one;
// reopening that occurrence moves them back. Both do nothing when the file already shows it so.
// The file is replaced atomically, its permissions kept.
std::optional<CalendarStore::Failure> setCompleted(
    const QString &file, const QString &identifier, bool completed, const QDateTime &now);

} // namespace VdirFolder
