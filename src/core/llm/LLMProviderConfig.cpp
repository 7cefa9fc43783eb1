/*
 * Derives storage names and defaults from the provider, and filters stored values before use,
 * keeping no state. model falls back to defaultModel, whereas usableKey and isUsableBaseURL refuse
 * a value instead of replacing it.
 */
#include "LLMProviderConfig.h"

#include "support/Text.h"
#include "updates/UpdateFeed.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace LLMProviderConfig {

QString keychainAccount(LLMProvider provider)
{
    // Lower-cased here, while the settings key below keeps the raw value's case; changing either
    // would lose touch with values already stored.
    return u"llm-"_s + Json::rawValue(provider).toLower();
}

QString modelSettingsKey(LLMProvider provider)
{
    return u"llm.model."_s + Json::rawValue(provider);
}

QString defaultModel(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
        return u"anthropic/claude-sonnet-5.5"_s;
    case LLMProvider::Anthropic:
        return u"claude-sonnet-5-5"_s;
    case LLMProvider::OpenAI:
        return u"gpt-4.1-mini"_s;
    case LLMProvider::Gemini:
        return u"gemini-2.5-flash"_s;
    }
    return {};
}

QString model(LLMProvider provider, const std::optional<QString> &stored)
{
    if (stored && !stored->isEmpty())
        return *stored;
    return defaultModel(provider);
}

bool isUsableBaseURL(const QUrl &url)
{
    // A host is required as well, because a URL such as "https:/path" can be valid without one.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == "https"_L1 || (scheme == "http"_L1 && UpdateFeed::isLoopbackHost(url.host()));
}

std::optional<QString> usableKey(const QString &stored)
{
    const QString key = Text::trimmedWhitespaceAndNewlines(stored);
    if (key.isEmpty())
        return std::nullopt;
    // Runs after trimming, so a line break at the end is dropped while one in the middle refuses
    // the whole key.
    const bool hasControl
        = std::any_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (hasControl)
        return std::nullopt;
    return key;
}

} // namespace LLMProviderConfig
