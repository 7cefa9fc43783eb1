#include "sources/EventKitSource.h"

#include "sources/CalendarItems.h"

#include <QCoroFuture>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

EventKitSource::EventKitSource(CalendarStore &store)
    : m_store(store)
{
    m_store.setChangeHandler([this] {
        if (onChange)
            onChange();
    });
}

EventKitSource::~EventKitSource()
{
    m_lifeline.end();
    m_store.setChangeHandler({});
}

QCoro::Task<void> EventKitSource::requestAccessIfNeeded(QSet<ItemSource> disabled)
{
    const Lifeline::Token life = m_lifeline.token();
    if (!disabled.contains(ItemSource::AppleCalendar))
        co_await m_store.requestAccess(CalendarStore::Kind::Events);
    if (life.isAlive() && !disabled.contains(ItemSource::AppleReminders))
        co_await m_store.requestAccess(CalendarStore::Kind::Todos);
}

namespace {

// Occurrences mapped on the main thread at most: a few milliseconds' work. An ordinary calendar
// stays well below, and its pull keeps the order of its steps; a flooded one goes to a worker.
constexpr qsizetype mostMappedHere = 500;

// Not a coroutine itself: the worker gets copies taken here, not the caller's parameters.
QFuture<QList<PlanItem>> mappedOnWorker(
    const QList<CalendarEvent> &events, const QDateTime &now, const Calendar &calendar)
{
    return QtConcurrent::run([events, now, calendar] { return CalendarItems::planItems(events, now, calendar); });
}

} // namespace

QCoro::Task<std::variant<EventKitSource::Pull, EventKitSource::Failure>> EventKitSource::pull(
    QDateTime now, Calendar calendar, QSet<ItemSource> disabled)
{
    Pull pull;
    const bool events = !disabled.contains(ItemSource::AppleCalendar);
    const bool todos = !disabled.contains(ItemSource::AppleReminders);
    if (!events && !todos)
        co_return pull;
    const bool readEvents = events && m_store.access(CalendarStore::Kind::Events) == CalendarStore::Access::Full;
    const bool readTodos = todos && m_store.access(CalendarStore::Kind::Todos) == CalendarStore::Access::Full;
    if (!readEvents && !readTodos)
        co_return Failure::Denied;

    // A kind whose read fails stays unanswered, so the merge keeps its items of the last pull.
    const Lifeline::Token life = m_lifeline.token();
    if (readEvents) {
        const CalendarItems::Window window = CalendarItems::window(now, calendar);
        const auto read = co_await m_store.events(window.start, window.end, calendar);
        if (!life.isAlive())
            co_return Failure::Io;
        pull.partial = read.partial;
        pull.unreadable = read.unreadable;
        if (read.items && read.items->size() > mostMappedHere) {
            // A flooded calendar gives thousands of occurrences: they become plan items on a
            // worker, so the main thread never stalls on them.
            pull.events = co_await mappedOnWorker(*read.items, now, calendar);
            if (!life.isAlive())
                co_return Failure::Io;
            pull.answered.insert(ItemSource::AppleCalendar);
        } else if (read.items) {
            pull.events = CalendarItems::planItems(*read.items, now, calendar);
            pull.answered.insert(ItemSource::AppleCalendar);
        } else {
            pull.failed.insert(ItemSource::AppleCalendar);
        }
    }
    if (readTodos) {
        const auto read = co_await m_store.todos();
        if (!life.isAlive())
            co_return Failure::Io;
        pull.partial = pull.partial || read.partial;
        for (const QString &name : read.unreadable) {
            if (!pull.unreadable.contains(name))
                pull.unreadable.append(name);
        }
        if (read.items) {
            pull.tasks = CalendarItems::openTasks(*read.items, now, calendar);
            pull.answered.insert(ItemSource::AppleReminders);
        } else {
            pull.failed.insert(ItemSource::AppleReminders);
        }
    }
    if (!pull.failed.isEmpty() && pull.answered.isEmpty())
        co_return Failure::Io;
    co_return pull;
}

std::optional<EventKitSource::Failure> EventKitSource::setCompleted(const QString &sourceKey, bool completed)
{
    const QString prefix = Json::rawValue(ItemSource::AppleReminders) + u':';
    if (!sourceKey.startsWith(prefix))
        return Failure::NotFound;
    const auto failure = m_store.setCompleted(sourceKey.mid(prefix.size()), completed);
    if (!failure)
        return std::nullopt;
    return *failure == CalendarStore::Failure::NotFound ? Failure::NotFound : Failure::Io;
}
