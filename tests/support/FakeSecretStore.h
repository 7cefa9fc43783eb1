#pragma once

#include "secrets/SecretStore.h"

#include <QMap>

// An in-memory keyring with the real one's rules (an empty value reads as none, removing a
// missing account is harmless), plus a switch that makes every call fail.
class FakeSecretStore final : public SecretStore
{
public:
    QMap<QString, QString> items;
    std::optional<Failure> failure; // set to make set and lookup fail with it
    int calls = 0;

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
};
