#pragma once

// The user's calendars (events) and to-do lists, as the desktop keeps them. Each kind has its own
// access: not determined until the user was asked once, then full or denied. Reads are
// asynchronous and never block the main thread; they fail as a whole on an I/O error, so a caller
// keeps what it had.

#include "sources/CalendarRecords.h"
#include "support/Calendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CalendarStore
{
public:
    enum class Kind { Events, Todos };
    enum class Access { NotDetermined, Full, Denied };
    enum class Failure { NotFound, Io };

    template<typename T> struct Read
    {
        std::optional<T> items; // nothing: the read failed
        QString problem; // why it failed, for the log
        // The read left something out (a file too large or unreadable, occurrences beyond what one
        // read keeps).
        bool partial = false;
        // The files left out because they cannot be read, as the user would look for them.
        QStringList unreadable {};
    };

    virtual ~CalendarStore() = default;

    virtual Access access(Kind kind) const = 0;
    // Asks the user once when the kind's access is not determined; does nothing otherwise.
    virtual QCoro::Task<void> requestAccess(Kind kind) = 0;
    // Asks the user again whatever they answered before (another folder, say); a cancel keeps the
    // last answer.
    virtual QCoro::Task<void> chooseAgain(Kind kind) = 0;

    // Occurrences of events that overlap [from, to). Times without a zone are read in
    // `floating`, the user's calendar.
    virtual QCoro::Task<Read<QList<CalendarEvent>>> events(QDateTime from, QDateTime to, Calendar floating) = 0;
    // To-dos not completed and not cancelled.
    virtual QCoro::Task<Read<QList<CalendarTodo>>> todos() = 0;
    // Marks a to-do of the last read done (or open again).
    virtual std::optional<Failure> setCompleted(const QString &identifier, bool completed) = 0;

    // Called on the main thread after the store's contents changed, our own writes included.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};
