#pragma once

// Calendars and to-do lists in memory: fixed lists, an access per kind, a read that can fail, and
// a hold that keeps every read waiting until the test lets it go.

#include "CalendarStore.h"

#include <coroutine>
#include <vector>

class FakeCalendarStore : public CalendarStore
{
public:
    Access eventAccess = Access::Full;
    Access todoAccess = Access::Full;
    QList<CalendarEvent> eventList;
    QList<CalendarTodo> todoList;
    bool failing = false; // every read fails as an I/O error would
    bool failingTodos = false; // only the to-do reads fail
    bool holding = false; // reads wait for `release()`
    int accessRequests = 0; // requests that found the kind's access not determined
    int eventReads = 0;
    Access answer = Access::Full; // what the user answers when asked

    Access access(Kind kind) const override { return kind == Kind::Events ? eventAccess : todoAccess; }
    QCoro::Task<void> requestAccess(Kind kind) override
    {
        Access &access = kind == Kind::Events ? eventAccess : todoAccess;
        if (access == Access::NotDetermined) {
            ++accessRequests;
            access = answer;
        }
        co_return;
    }

    int choices = 0; // requests to choose again
    QCoro::Task<void> chooseAgain(Kind kind) override
    {
        ++choices;
        (kind == Kind::Events ? eventAccess : todoAccess) = answer;
        co_return;
    }

    QCoro::Task<Read<QList<CalendarEvent>>> events(QDateTime, QDateTime, Calendar) override
    {
        ++eventReads;
        if (holding)
            co_await Hold { m_held };
        if (failing)
            co_return Read<QList<CalendarEvent>> { std::nullopt, QStringLiteral("unreadable") };
        co_return Read<QList<CalendarEvent>> { eventList, {} };
    }

    QCoro::Task<Read<QList<CalendarTodo>>> todos() override
    {
        if (failing || failingTodos)
            co_return Read<QList<CalendarTodo>> { std::nullopt, QStringLiteral("unreadable") };
        co_return Read<QList<CalendarTodo>> { todoList, {} };
    }

    std::optional<Failure> setCompleted(const QString &, bool) override { return Failure::NotFound; }
    void setChangeHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    void release()
    {
        holding = false;
        const auto held = std::move(m_held);
        m_held.clear();
        for (const auto handle : held)
            handle.resume();
    }

private:
    struct Hold
    {
        std::vector<std::coroutine_handle<>> &held;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { held.push_back(handle); }
        void await_resume() const noexcept { }
    };

    std::vector<std::coroutine_handle<>> m_held;
    std::function<void()> m_handler;
};
