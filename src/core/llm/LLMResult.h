#pragma once

// The outcome of one language-model request: the answer text, an LLMError, or "cancelled" when
// the caller stopped the request. Cancelled is kept apart from the errors because it ends a
// fallback run at once, while every error lets the router ask the next provider.

#include "llm/LLMError.h"

#include <QString>

#include <variant>

class LLMResult
{
public:
    // No result at all, which counts as an empty response.
    LLMResult()
        : m_value(LLMError::emptyResponse())
    { }
    static LLMResult answer(QString text) { return LLMResult(std::move(text)); }
    static LLMResult failure(LLMError error) { return LLMResult(error); }
    static LLMResult cancelled() { return LLMResult(Cancelled {}); }

    // The answer text; nothing for a failure or a cancellation.
    const QString *text() const { return std::get_if<QString>(&m_value); }
    const LLMError *error() const { return std::get_if<LLMError>(&m_value); }
    bool isCancelled() const { return std::holds_alternative<Cancelled>(m_value); }

    // "answer: …", "error: http(500)", "cancelled": for test output. The answer text is shown,
    // so never describe a result into a log line.
    QString describe() const;

    friend bool operator==(const LLMResult &, const LLMResult &) = default;

private:
    struct Cancelled
    {
        friend bool operator==(const Cancelled &, const Cancelled &) = default;
    };

    explicit LLMResult(std::variant<QString, LLMError, Cancelled> value)
        : m_value(std::move(value))
    { }

    std::variant<QString, LLMError, Cancelled> m_value;
};
