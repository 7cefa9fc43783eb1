#pragma once

// How asking a language model can fail. Every failure reaches the caller as one of these values;
// a request that was stopped is no failure and has no LLMError (see LLMResult).

#include <QString>

// The URL-loading error codes that `LLMError::network` carries, the same numbers on every
// platform, so stored and compared values do not depend on the network library underneath.
namespace URLLoadingCode {
inline constexpr int unknown = -1;
inline constexpr int timedOut = -1001;
inline constexpr int cannotFindHost = -1003;
inline constexpr int cannotConnectToHost = -1004;
inline constexpr int networkConnectionLost = -1005;
inline constexpr int secureConnectionFailed = -1200;
} // namespace URLLoadingCode

struct LLMError
{
    // In this order.
    enum class Kind {
        Network, // the transport failed, or a time limit ran out; `code` is a URLLoadingCode
        Http, // the provider answered with a status outside 200 to 299; `code` is that status
        NoProvider, // there was no client to ask
        InvalidResponse, // the answer was not the JSON object the provider's format promises
        EmptyResponse, // the answer text was blank, or nothing produced a result at all
    };

    Kind kind = Kind::NoProvider;
    int code = 0; // only for Network and Http; 0 otherwise

    static LLMError network(int code) { return { Kind::Network, code }; }
    static LLMError http(int status) { return { Kind::Http, status }; }
    static LLMError noProvider() { return { Kind::NoProvider, 0 }; }
    static LLMError invalidResponse() { return { Kind::InvalidResponse, 0 }; }
    static LLMError emptyResponse() { return { Kind::EmptyResponse, 0 }; }

    // "network(-1001)", "http(404)", "noProvider" …: for test output and diagnostics.
    QString describe() const;

    friend bool operator==(const LLMError &, const LLMError &) = default;
};
