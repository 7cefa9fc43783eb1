#include "LLMClient.h"

#include "LLMRace.h"

#include <QCoroSignal>

namespace {

// Runs detached from the caller: it holds the client and the race until the request has ended,
// however long after the race was decided that is.
QCoro::Task<void> runRequest(
    std::shared_ptr<LLMClient> client, std::shared_ptr<LLMRace> race, QString system, QString user)
{
    LLMResult result = co_await client->complete(std::move(system), std::move(user), race->requestToken());
    race->decide(std::move(result));
}

} // namespace

QCoro::Task<LLMResult> LLMClient::complete(QString system, QString user, std::stop_token stop)
{
    return request(std::move(system), std::move(user), std::move(stop));
}

QCoro::Task<LLMResult> LLMClient::complete(
    QString system, QString user, std::chrono::milliseconds timeout, std::stop_token stop)
{
    const auto race = std::make_shared<LLMRace>(timeout);
    const std::stop_callback onStop(stop, [race] { race->decide(LLMResult::cancelled()); });
    if (!race->result())
        runRequest(shared_from_this(), race, std::move(system), std::move(user));
    // The wake-up arrives on a later turn of the event loop, never inside the signal.
    if (!race->result())
        co_await qCoro(race.get(), &LLMRace::decided);
    co_return *race->result();
}
