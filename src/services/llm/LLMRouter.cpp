/*
 * Walks the client list and keeps the latest error until a text or a cancellation ends the loop.
 */
#include "LLMRouter.h"

LLMRouter::LLMRouter(Providers providers)
    : m_providers(std::move(providers))
{ }

QCoro::Task<LLMResult> LLMRouter::request(QString system, QString user, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return LLMResult::cancelled();
    LLMResult last = LLMResult::failure(LLMError::noProvider());
    const Clients clients = co_await m_providers();
    for (const std::shared_ptr<LLMClient> &client : clients) {
        // Checked again because a stop may have come while the list was being fetched.
        if (stop.stop_requested())
            co_return LLMResult::cancelled();
        // The texts are copied and not moved, as the next client may need them.
        LLMResult result = co_await client->complete(system, user, stop);
        if (result.text() || result.isCancelled())
            co_return result;
        last = std::move(result);
    }
    co_return last;
}
