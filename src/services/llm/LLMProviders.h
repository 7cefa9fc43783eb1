#pragma once

// The configuration side of the language-model layer: turns the user's provider order, the keys
// in the keyring and the model chosen per provider into the client list of the one router that
// every language-model feature uses. The list is built anew for every request, so key, model and
// order changes count at once; no client outlives its request.

#include "LLMRouter.h"
#include "model/Enums.h"

#include <QMap>
#include <QUrl>

class QNetworkAccessManager;
class QSettings;
class SecretStore;

class LLMProviders
{
public:
    static constexpr std::chrono::seconds defaultTimeout { 25 };

    struct Options
    {
        SecretStore *secrets = nullptr; // required: the keys, under "llm-openrouter" …
        QSettings *settings = nullptr; // required: the models, under "llm.model.openRouter" …
        QNetworkAccessManager *network = nullptr; // required: the one manager of the program
        std::function<QList<LLMProvider>()> order; // required: the provider order of the settings
        QMap<LLMProvider, QUrl> baseURLs; // tests' loopback servers; the official hosts otherwise
        std::chrono::milliseconds timeout = defaultTimeout; // per attempt
    };

    // All of it must outlive the router's requests; main thread only.
    explicit LLMProviders(Options options);
    LLMProviders(const LLMProviders &) = delete;
    LLMProviders &operator=(const LLMProviders &) = delete;

    // The stored model of the provider, or its built-in default.
    QString model(LLMProvider provider) const;

    // One client per provider of the order that has a usable key, in that order; a provider
    // named twice is asked twice. A key that cannot be read is skipped without a message.
    QCoro::Task<LLMRouter::Clients> clients() const;

    // The one router over `clients()`.
    const std::shared_ptr<LLMRouter> &router() const { return m_router; }

private:
    Options m_options;
    std::shared_ptr<LLMRouter> m_router;
};
