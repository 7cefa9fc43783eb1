#pragma once

// A value that arrives later, for coroutines to wait on. Whoever sets it, or gives up on it,
// resumes every waiter within that call rather than on a later turn of the event loop: an object
// that goes away can end the waits of its coroutines while it is still whole, and a wait never
// hangs on an event loop that no longer runs.
//
// A waiter gets the value, or nothing when the value was given up on. Whoever settles it holds a
// shared pointer to it for the call: a resumed waiter may let go of the last other one.

// moc reads the headers that classes with Q_OBJECT include, and it cannot parse the concepts
// that <coroutine> brings along.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <optional>
#include <utility>
#include <vector>

// The part of a wait that its owner can end without knowing what it waits for.
class Abandonable
{
public:
    virtual ~Abandonable() = default;
    // Resumes the waiters with nothing; does nothing once settled.
    virtual void abandon() = 0;
};

template<typename T> class Eventual final : public Abandonable
{
public:
    // The first of set() and abandon() counts; later calls do nothing.
    void set(T value)
    {
        if (m_settled)
            return;
        m_value = std::move(value);
        settle();
    }

    void abandon() override
    {
        if (!m_settled)
            settle();
    }

    bool isSettled() const { return m_settled; }

    auto operator co_await()
    {
        struct Awaiter
        {
            Eventual &eventual;
            bool await_ready() const noexcept { return eventual.m_settled; }
            void await_suspend(std::coroutine_handle<> handle) { eventual.m_waiters.push_back(handle); }
            std::optional<T> await_resume() const { return eventual.m_value; }
        };
        return Awaiter { *this };
    }

private:
    void settle()
    {
        m_settled = true;
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (const std::coroutine_handle<> handle : waiters)
            handle.resume();
    }

    bool m_settled = false;
    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};
