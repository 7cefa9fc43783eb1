#pragma once

#include "secrets/SecretStore.h"

#include <QLatin1StringView>

// The Secret Service (gnome-keyring, KWallet) through QtKeychain, all items under one service
// name. The plain-text fallback of QtKeychain stays off: without a keyring, secrets are not
// stored at all.
class Keychain final : public SecretStore
{
public:
    static constexpr QLatin1StringView serviceName { "com.zelmo.kolvexa" };

    QCoro::Task<std::optional<Failure>> set(QString secret, QString account) override;
    QCoro::Task<Lookup> lookup(QString account) override;
    QCoro::Task<std::optional<Failure>> remove(QString account) override;
};
