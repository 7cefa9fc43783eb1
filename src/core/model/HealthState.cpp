/*
 * Holds the rules for sick days: how an answer moves the user between healthy and sick, and what a
 * sick day does to the working day. A new answer is turned into a fresh state from the current
 * one, which stays unchanged, and the day's settings are likewise derived as a copy, so storing
 * either is up to the caller. In JSON the status is a named case with a payload, nested inside the
 * object of the whole state.
 */
#include "HealthState.h"

#include "support/Text.h"

#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr auto HealthyCase = "healthy"_L1;
constexpr auto SickCase = "sick"_L1;
} // namespace

HealthStatus HealthStatus::fromJson(const QJsonValue &value)
{
    // The index found is the position in this list, so healthy has to stay first for the test
    // against 0.
    const Json::PayloadCase found = Json::readPayloadCase(value, { HealthyCase, SickCase });
    if (found.caseIndex == 0)
        return healthy();
    const Json::ObjectReader payload(found.payload);
    const QString firstDay = payload.required<QString>("since"_L1);
    return sick(firstDay, payload.required<SickSeverity>("severity"_L1));
}

QJsonValue HealthStatus::toJson() const
{
    if (kind == Kind::Healthy)
        return Json::writePayloadCase(HealthyCase);
    return Json::writePayloadCase(
        SickCase, Json::ObjectWriter().set("since"_L1, since).set("severity"_L1, severity).object());
}

HealthState HealthState::answering(HealthAnswer answer, std::optional<bool> canWorkAnswer, const QString &today) const
{
    // Sick since Monday and answering Better on Wednesday still gives Monday; only a new sickness
    // starts today.
    const QString firstSickDay = status.isSick() ? status.since : today;
    HealthState next;
    switch (answer) {
    case HealthAnswer::Good:
    case HealthAnswer::Recovered:
        next.status = HealthStatus::healthy();
        // Only the step from sick to healthy sets a new recovery day; a healthy user who answers
        // Good keeps the earlier one. The early return leaves canWork empty, so an old answer does
        // not carry over into the next sickness.
        next.recoveredOn = status.isSick() ? std::optional<QString>(today) : recoveredOn;
        return next;
    case HealthAnswer::Unwell:
    case HealthAnswer::Better:
        next.status = HealthStatus::sick(firstSickDay, SickSeverity::Light);
        break;
    case HealthAnswer::Sick:
        next.status = HealthStatus::sick(firstSickDay, SickSeverity::Heavy);
        break;
    case HealthAnswer::StillSick:
        // Keeps the severity as well as the first day. Without a running sickness the answer
        // starts a light one today.
        next.status = status.isSick() ? status : HealthStatus::sick(today, SickSeverity::Light);
        break;
    }
    next.canWork = canWorkAnswer;
    return next;
}

DaySettings HealthState::effective(const DaySettings &settings) const
{
    if (!status.isSick())
        return settings;
    // For example, 540 to 1020 is 480 minutes long; 60 % is 288, which is 57.6 steps of five,
    // rounded to 58, so the day ends at 540 + 290 = 830. An end before the start counts as length
    // 0 and gives an end equal to the start.
    DaySettings today = settings;
    // In 64 bits: minutes come from the state file and are not range-checked there.
    const double length = double(std::max<qint64>(0, qint64(settings.workEnd) - settings.workStart));
    // std::round takes halves away from zero.
    const qint64 end = settings.workStart + 5 * qint64(std::round(length * 0.6 / 5));
    today.workEnd = int(std::min<qint64>(end, std::numeric_limits<int>::max()));
    today.sittingLimitMinutes = std::min(settings.sittingLimitMinutes, 45);
    today.hardMode = false;
    return today;
}

QList<::Category> HealthState::workCategories()
{
    static const QList<::Category> categories { ::Category::Focus, ::Category::Sales, ::Category::Project };
    return categories;
}

bool HealthState::isPhysical(QStringView title, ::Category category)
{
    if (category == ::Category::Body)
        return true;
    static constexpr std::array prefixes { "sport"_L1, "gym"_L1, "push"_L1, "liegestutz"_L1, "laufen"_L1, "joggen"_L1,
        "training"_L1, "workout"_L1, "fitness"_L1, "yoga"_L1, "dehnen"_L1 };
    const QStringList words = Text::words(Text::fold(title));
    // Prefixes are tested at the start of a word, so "pushups" matches "push" but "transport" does
    // not match "sport".
    for (const QString &word : words) {
        for (const QLatin1StringView prefix : prefixes) {
            if (word.startsWith(prefix))
                return true;
        }
    }
    return false;
}

HealthState HealthState::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    HealthState state;
    state.status = r.field("status"_L1, HealthStatus::healthy());
    state.canWork = r.optional<bool>("canWork"_L1);
    state.recoveredOn = r.optional<QString>("recoveredOn"_L1);
    return state;
}

QJsonValue HealthState::toJson() const
{
    return Json::ObjectWriter()
        .set("status"_L1, status)
        .setOptional("canWork"_L1, canWork)
        .setOptional("recoveredOn"_L1, recoveredOn)
        .object();
}
