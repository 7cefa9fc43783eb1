#pragma once

// Where secrets live: the task-service token under "yarvo-token", each language-model key under
// an account beginning with "llm-". Services take this interface, so tests hand them a fake and
// only the keyring's own test talks to a real Secret Service.

#include <QCoroTask>
#include <QString>

#include <optional>

class SecretStore
{
public:
    struct Failure
    {
        int status = 0; // the backend's error code
        QString message; // the backend's description; never contains the secret
        friend bool operator==(const Failure &, const Failure &) = default;
    };

    struct Lookup
    {
        std::optional<QString> secret; // nothing when there is no usable value
        std::optional<Failure> failure;
    };

    virtual ~SecretStore() = default;

    // Stores `secret` for `account`, replacing an earlier value. Nothing on success.
    virtual QCoro::Task<std::optional<Failure>> set(QString secret, QString account) = 0;
    // A missing account is no failure: it gives no secret, and so does an empty stored value.
    virtual QCoro::Task<Lookup> lookup(QString account) = 0;
    // Removing a missing account is no failure. A removal the keyring refused (locked, gone from
    // the bus) is reported: the secret is still there and still used.
    virtual QCoro::Task<std::optional<Failure>> remove(QString account) = 0;
};
