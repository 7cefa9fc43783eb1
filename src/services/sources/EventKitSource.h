#pragma once

// The planner's source for the user's calendars (events of today and tomorrow as fixed items)
// and to-do lists (open to-dos as tasks), over the platform's calendar store. It may go while
// one of its reads is under way: the read then ends as an I/O failure without touching it.

#include "CalendarStore.h"
#include "model/Enums.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "support/Lifeline.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class EventKitSource
{
public:
    enum class Failure {
        Denied, // no switched-on kind could be read
        NotFound, // the key names no to-do of the last pull
        Io, // reading or writing the folders failed
    };

    struct Pull
    {
        QList<PlanItem> events;
        QList<OpenTask> tasks;
        QSet<ItemSource> answered; // the merge takes the lists of these sources as complete
        QSet<ItemSource> failed; // switched on, readable, and yet their read failed
        bool partial = false; // a read left something out, as its status line says
        QStringList unreadable; // the files left out because they cannot be read
    };

    explicit EventKitSource(CalendarStore &store);
    ~EventKitSource();
    EventKitSource(const EventKitSource &) = delete;
    EventKitSource &operator=(const EventKitSource &) = delete;

    // Run on the main thread after every change of the calendars or to-do lists.
    std::function<void()> onChange;

    CalendarStore::Access access(CalendarStore::Kind kind) const { return m_store.access(kind); }
    // Asks once for each switched-on kind whose access is not determined, events first.
    QCoro::Task<void> requestAccessIfNeeded(QSet<ItemSource> disabled);
    // Asks for that kind again, whatever the last answer.
    QCoro::Task<void> chooseAgain(CalendarStore::Kind kind) { return m_store.chooseAgain(kind); }
    QCoro::Task<std::variant<Pull, Failure>> pull(QDateTime now, Calendar calendar, QSet<ItemSource> disabled);
    std::optional<Failure> setCompleted(const QString &sourceKey, bool completed);

private:
    CalendarStore &m_store;
    Lifeline m_lifeline;
};
