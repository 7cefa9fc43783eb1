#include "quickadd/QuickInputEstimator.h"

#include "Clock.h"
#include "llm/LLMClient.h"
#include "quickadd/QuickInputParser.h"
#include "support/Text.h"
#include "support/Uuid.h"

#include <QUuid>

namespace {

QString newID()
{
    return Uuid::text(QUuid::createUuid());
}

} // namespace

QuickInputEstimator::QuickInputEstimator(
    std::shared_ptr<LLMClient> client, const Clock &clock, std::function<Calendar()> calendar)
    : m_client(std::move(client))
    , m_clock(clock)
    , m_calendar(std::move(calendar))
{ }

QCoro::Task<std::optional<OpenTask>> QuickInputEstimator::estimate(QString text) const
{
    const QString line = Text::trimmedWhitespaceAndNewlines(text);
    if (line.isEmpty())
        co_return std::nullopt;
    // One reading of the clock and the calendar for the prompt and for the answer's deadline.
    const QDateTime now = m_clock.now();
    const Calendar calendar = m_calendar();
    // Each provider attempt has its own time limit; none is set over the whole request.
    const std::shared_ptr<LLMClient> client = m_client;
    const LLMResult result = co_await client->complete(
        QuickInputParser::systemPrompt(), QuickInputParser::userPrompt(line, now, calendar));
    if (const QString *answer = result.text()) {
        if (std::optional<OpenTask> task = QuickInputParser::parse(*answer, line, now, calendar, newID()))
            co_return task;
    }
    co_return QuickInputParser::heuristic(line, newID());
}
