#include "support/KeyedTaskChain.h"

#include <QCoroTimer>
#include <QLoggingCategory>

#include <chrono>
#include <coroutine>
#include <exception>
#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcChain, "com.zelmo.kolvexa.taskchain")
}

// The completion of one scheduled operation. QCoro tasks are move-only and can be awaited only
// through their handle, which belongs to the caller, so successors wait on this instead.
struct KeyedTaskChain::Link
{
    bool finished = false;
    std::vector<std::coroutine_handle<>> waiters;

    void finish()
    {
        finished = true;
        const auto resumed = std::move(waiters);
        waiters.clear();
        for (const auto handle : resumed)
            handle.resume();
    }

    auto operator co_await()
    {
        struct Awaiter
        {
            Link &link;
            bool await_ready() const noexcept { return link.finished; }
            void await_suspend(std::coroutine_handle<> handle) { link.waiters.push_back(handle); }
            void await_resume() const noexcept { }
        };
        return Awaiter { *this };
    }
};

struct KeyedTaskChain::Tail
{
    quint64 id = 0;
    std::shared_ptr<Link> link;
};

struct KeyedTaskChain::State
{
    QHash<QString, Tail> tails;
    quint64 nextID = 0;
};

KeyedTaskChain::KeyedTaskChain()
    : m_state(std::make_shared<State>())
{ }

KeyedTaskChain::~KeyedTaskChain() = default;

QCoro::Task<void> KeyedTaskChain::run(const QString &key, Operation operation)
{
    const quint64 id = ++m_state->nextID;
    std::shared_ptr<Link> predecessor;
    if (const auto it = m_state->tails.constFind(key); it != m_state->tails.constEnd())
        predecessor = it->link;
    auto self = std::make_shared<Link>();
    m_state->tails.insert(key, Tail { id, self });
    return runLink(m_state, key, id, std::move(predecessor), std::move(self), std::move(operation));
}

std::optional<quint64> KeyedTaskChain::pendingID(const QString &key) const
{
    if (const auto it = m_state->tails.constFind(key); it != m_state->tails.constEnd())
        return it->id;
    return std::nullopt;
}

QCoro::Task<void> KeyedTaskChain::runLink(std::weak_ptr<State> state, QString key, quint64 id,
    std::shared_ptr<Link> predecessor, std::shared_ptr<Link> self, Operation operation)
{
    // QCoro tasks start eagerly; yielding to the event loop first keeps the operation out of
    // the caller's own call of run().
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (predecessor) {
        co_await *predecessor;
        predecessor.reset();
        // The predecessor resumes us from inside its own last step; yielding once more keeps a
        // long queue from nesting one resumption inside the other.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }

    try {
        co_await operation();
    } catch (const std::exception &error) {
        qCWarning(lcChain) << "an operation under" << key << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcChain) << "an operation under" << key << "failed";
    }

    // Only the newest call of a key may clear it; an older one leaves its successor's entry.
    if (const auto chain = state.lock()) {
        const auto it = chain->tails.constFind(key);
        if (it != chain->tails.constEnd() && it->id == id)
            chain->tails.erase(it);
    }
    self->finish();
}
