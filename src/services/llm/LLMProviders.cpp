/*
 * Supplies the router with clients on demand: the router calls back into `clients`, which walks
 * the provider order, looks up each key and joins it with the model from the settings.
 */
#include "LLMProviders.h"

#include "HTTPLLMClient.h"
#include "llm/LLMProviderConfig.h"
#include "secrets/SecretStore.h"

#include <QSettings>

LLMProviders::LLMProviders(Options options)
    : m_options(std::move(options))
    , m_router(std::make_shared<LLMRouter>([this] { return clients(); }))
{
    Q_ASSERT(m_options.secrets && m_options.settings && m_options.network && m_options.order);
}

QString LLMProviders::model(LLMProvider provider) const
{
    const QVariant stored = m_options.settings->value(LLMProviderConfig::modelSettingsKey(provider));
    // A missing setting is passed as no value and not as an empty text, so the two stay distinct.
    return LLMProviderConfig::model(provider, stored.isValid() ? std::optional(stored.toString()) : std::nullopt);
}

QCoro::Task<LLMRouter::Clients> LLMProviders::clients() const
{
    LLMRouter::Clients result;
    // Taken once before the first lookup suspends, so a change of order during the lookups does
    // not disturb the loop.
    const QList<LLMProvider> order = m_options.order();
    for (const LLMProvider provider : order) {
        const SecretStore::Lookup lookup
            = co_await m_options.secrets->lookup(LLMProviderConfig::keychainAccount(provider));
        const auto key = lookup.secret ? LLMProviderConfig::usableKey(*lookup.secret) : std::nullopt;
        if (!key)
            continue;
        result.append(std::make_shared<HTTPLLMClient>(
            provider, model(provider), *key, m_options.timeout, m_options.network, m_options.baseURLs.value(provider)));
    }
    co_return result;
}
