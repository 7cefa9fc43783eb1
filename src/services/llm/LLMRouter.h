#pragma once

// Asks a list of clients in turn and gives the first answer: every error moves on to the next
// client, a cancellation ends the run at once. The list is fetched anew for every request, so a
// changed provider order or key counts from the next request on. The router adds no time limit
// of its own; callers that need one use the time-limited `complete`.

#include "LLMClient.h"

#include <QList>

#include <functional>

class LLMRouter final : public LLMClient
{
public:
    using Clients = QList<std::shared_ptr<LLMClient>>;
    using Providers = std::function<QCoro::Task<Clients>()>;

    explicit LLMRouter(Providers providers);

protected:
    // The answer of the first client that gives one; else the error of the last client asked,
    // or `noProvider` when the list is empty. Clients are asked one after another, never in
    // parallel, with the texts unchanged.
    QCoro::Task<LLMResult> request(QString system, QString user, std::stop_token stop) override;

private:
    Providers m_providers;
};
