#pragma once

// Where each provider's settings live, and which stored values may be used: the keyring account
// of its key, the settings key and built-in default of its model, which base addresses a client
// may talk to, and which stored keys can go into a header.

#include "model/Enums.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace LLMProviderConfig {

// "llm-" and the provider's name in lower case: "llm-openrouter" …
QString keychainAccount(LLMProvider provider);
// "llm.model." and the provider's raw value: "llm.model.openRouter" …
QString modelSettingsKey(LLMProvider provider);
// The model asked when the settings hold none.
QString defaultModel(LLMProvider provider);

// The stored model when there is one that is not empty, as stored (not trimmed); else the default.
QString model(LLMProvider provider, const std::optional<QString> &stored);

// Keys go to the provider in clear text inside the request, so only https will do; plain http is
// accepted for a loopback host, where tests run their servers.
bool isUsableBaseURL(const QUrl &url);

// The stored key trimmed of white space and line breaks; nothing when that leaves it empty or
// when a control character remains inside, which would end the header line it travels in.
std::optional<QString> usableKey(const QString &stored);

} // namespace LLMProviderConfig
