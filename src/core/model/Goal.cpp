/*
 * Converts a goal to and from its JSON record. Id and title are required; the other fields fall
 * back to a default or stay absent, so an older or shorter record still loads.
 */
#include "Goal.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Goal Goal::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    Goal goal;
    goal.id = r.required<QString>("id"_L1);
    goal.title = r.required<QString>("title"_L1);
    goal.category = r.field("category"_L1, ::Category::Focus);
    goal.why = r.field("why"_L1, QString());
    goal.payoff = r.optional<QString>("payoff"_L1);
    goal.deadline = r.optional<QDateTime>("deadline"_L1);
    goal.patterns = r.list<QString>("patterns"_L1);
    // Clamped in 64 bits before the cast, so 250 becomes 100, -5 becomes 0 and a huge number
    // cannot wrap on its way into the int.
    goal.percent = int(std::clamp<qint64>(r.field<qint64>("percent"_L1, 0), 0, 100));
    goal.steps = std::max<qint64>(r.field<qint64>("steps"_L1, 0), 0);
    goal.start = r.optional<QDateTime>("start"_L1);
    return goal;
}

QJsonValue Goal::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("title"_L1, title)
        .set("category"_L1, category)
        .set("why"_L1, why)
        .setOptional("payoff"_L1, payoff)
        .setOptional("deadline"_L1, deadline)
        .set("patterns"_L1, patterns)
        .set("percent"_L1, percent)
        .set("steps"_L1, steps)
        .setOptional("start"_L1, start)
        .object();
}
