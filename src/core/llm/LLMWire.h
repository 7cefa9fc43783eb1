#pragma once

// The four providers' HTTP formats, without any input or output: the URL, headers and JSON body
// of a request, and the answer text read out of a response body. OpenRouter and OpenAI share the
// chat-completions format; Anthropic has its messages format, Gemini its contents format.

#include "llm/LLMResult.h"
#include "model/Enums.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QUrl>

struct LLMHTTPRequest
{
    QUrl url;
    QMap<QString, QString> headers; // name to value
    QByteArray body; // UTF-8 JSON
    friend bool operator==(const LLMHTTPRequest &, const LLMHTTPRequest &) = default;
};

namespace LLMWire {

// The scheme and host of each provider's public API ("https://api.openai.com" …).
QUrl officialBaseURL(LLMProvider provider);

// The request for one question. `baseURL` replaces the official scheme, host and port (a test's
// loopback server); the provider's path is appended to it. The key travels only in a header.
// `maxTokens` is written only where the format requires a length limit (Anthropic).
LLMHTTPRequest request(LLMProvider provider, const QString &model, const QString &apiKey, const QString &system,
    const QString &user, int maxTokens, const QUrl &baseURL);
LLMHTTPRequest request(LLMProvider provider, const QString &model, const QString &apiKey, const QString &system,
    const QString &user, int maxTokens);

// The answer text of a successful response body, untrimmed; `invalidResponse` for a body that is
// not the provider's shape, `emptyResponse` for a blank answer. Never cancelled.
LLMResult parse(LLMProvider provider, QByteArrayView body);

} // namespace LLMWire
