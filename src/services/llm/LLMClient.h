#pragma once

// The one interface every feature that asks a language model talks to: a system text and a user
// text go in, an LLMResult comes out. `HTTPLLMClient` asks one provider, `LLMRouter` a list of them
// in turn.
//
// QCoro tasks cannot be cancelled, so a request carries a std::stop_token instead: a stop ends
// the request as cancelled as soon as the client can let go of it.
//
// Clients are owned through std::shared_ptr: the time-limited request keeps its client alive
// while the request winds down after the caller has its answer.

#include "llm/LLMResult.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <stop_token>

class LLMClient : public std::enable_shared_from_this<LLMClient>
{
public:
    virtual ~LLMClient() = default;

    // One request; the client decides how long it may take.
    QCoro::Task<LLMResult> complete(QString system, QString user, std::stop_token stop = {});

    // The same request, raced against `timeout` on the monotonic clock: the first to end decides.
    // At the time-out the answer is `network(-1001)` at once, without waiting for the request,
    // which is stopped and ends on its own; whatever it yields then is dropped. A request that
    // ends first, with a text or any error, decides at once. A stop of `stop` ends it as
    // cancelled. The client must be owned by a std::shared_ptr.
    QCoro::Task<LLMResult> complete(
        QString system, QString user, std::chrono::milliseconds timeout, std::stop_token stop = {});

protected:
    // What `complete` asks. Returns cancelled once `stop` is requested (checked before starting).
    virtual QCoro::Task<LLMResult> request(QString system, QString user, std::stop_token stop) = 0;
};
