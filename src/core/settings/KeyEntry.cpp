#include "settings/KeyEntry.h"

#include "llm/LLMProviderConfig.h"

KeyEntry KeyEntry::read(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The router reads stored keys through the same rule; a key it would skip is not stored.
    const auto usable = LLMProviderConfig::usableKey(trimmed);
    if (!usable)
        return { Outcome::Refused, {} };
    return { Outcome::Store, *usable };
}
