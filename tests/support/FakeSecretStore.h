#pragma once

#include "secrets/SecretStore.h"

#include <QMap>

#include <coroutine>
#include <vector>

// An in-memory keyring with the real one's rules (an empty value reads as none, removing a
// missing account is harmless), plus a switch that makes every call fail and a hold that keeps
// lookups waiting until the test lets them go, as a slow keyring does.
class FakeSecretStore final : public SecretStore
{
public:
    QMap<QString, QString> items;
    std::optional<Failure> failure; // set to make set and lookup fail with it
    int calls = 0;
    bool holding = false; // lookups wait for `release()`

    QCoro::Task<std::optional<Failure>> set(QString secret, QString account) override
    {
        ++calls;
        if (failure)
            co_return failure;
        items.insert(account, secret);
        co_return std::nullopt;
    }

    QCoro::Task<Lookup> lookup(QString account) override
    {
        ++calls;
        if (holding)
            co_await Hold { m_held };
        if (failure)
            co_return Lookup { std::nullopt, failure };
        const QString secret = items.value(account);
        if (secret.isEmpty())
            co_return Lookup {};
        co_return Lookup { secret, std::nullopt };
    }

    QCoro::Task<void> remove(QString account) override
    {
        ++calls;
        items.remove(account);
        co_return;
    }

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
};
