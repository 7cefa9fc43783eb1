/*
 * Builds the prompt for a goal, awaits the client's answer and parses it into words, giving an
 * empty list where there is no prompt or no answer text.
 */
#include "GoalKeywordSuggestions.h"

#include "weekly/GoalKeywords.h"

namespace GoalKeywords {

QCoro::Task<QStringList> aiSuggestions(QString title, Category category, std::shared_ptr<LLMClient> client,
    std::chrono::milliseconds timeout, std::stop_token stop)
{
    const std::optional<QString> user = userText(title, category);
    if (!user)
        co_return QStringList();
    // The client must be set whenever the title yields a user text.
    const LLMResult result = co_await client->complete(systemPrompt(), *user, timeout, std::move(stop));
    const QString *answer = result.text();
    co_return answer ? parse(*answer) : QStringList();
}

} // namespace GoalKeywords
