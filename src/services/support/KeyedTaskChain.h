#pragma once

// Runs asynchronous operations one after another per key, while different keys run
// independently: two write-backs for one item never overlap and keep their order, write-backs
// for different items do not wait for each other. Main thread only.

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KeyedTaskChain
{
public:
    // Operations handle their own errors; one that throws anyway is logged and the chain goes on.
    using Operation = std::function<QCoro::Task<void>()>;

    KeyedTaskChain();
    ~KeyedTaskChain();
    KeyedTaskChain(const KeyedTaskChain &) = delete;
    KeyedTaskChain &operator=(const KeyedTaskChain &) = delete;

    // Schedules `operation` after everything scheduled for `key` so far. It starts on a later
    // turn of the event loop, never inside this call, so a second call right after this one
    // already queues behind it. The returned task may be awaited or dropped. An operation must
    // not await work it scheduled under its own key: that work waits for it.
    QCoro::Task<void> run(const QString &key, Operation operation);

    // The identifier of the newest call for `key` while work for it is pending; identifiers
    // count calls across all keys, starting at 1.
    std::optional<quint64> pendingID(const QString &key) const;

private:
    struct Link;
    struct Tail;
    struct State;

    static QCoro::Task<void> runLink(std::weak_ptr<State> state, QString key, quint64 id,
        std::shared_ptr<Link> predecessor, std::shared_ptr<Link> self, Operation operation);

    std::shared_ptr<State> m_state;
};
