/*
 * Parses the bytes once, then decodes the top-level keys one after another into a fresh
 * StoredState, so a failure in one leaves the others to be read. Single values go through one,
 * arrays through list and objects through entries, and none of these passes an error on. The plan
 * gets a second attempt, part by part, in salvagePlan. A field added to StoredState needs a line
 * here as well, or a salvaged document loses it.
 */
#include "StateSalvage.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

// Each reader decodes every value on its own, so a failure stays inside that value.

template<typename T> std::optional<T> one(const QJsonValue &value)
{
    // A missing key and a value that fails to decode both come out as nothing, so callers need not
    // tell them apart.
    if (value.isUndefined())
        return std::nullopt;
    return Json::decode<T>(value).value;
}

template<typename T> QList<T> list(const QJsonValue &value)
{
    QList<T> out;
    if (!value.isArray())
        return out;
    // The survivors keep their order: three elements with a bad second one give the first and
    // third. Anything but an array gives an empty list.
    for (const QJsonValue &element : value.toArray()) {
        if (auto decoded = Json::decode<T>(element).value)
            out.append(std::move(*decoded));
    }
    return out;
}

template<typename T> QMap<QString, T> entries(const QJsonValue &value)
{
    QMap<QString, T> out;
    if (!value.isObject())
        return out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A failed value takes its key with it, so no key is left pointing at a default value.
        if (auto decoded = Json::decode<T>(it.value()).value)
            out.insert(it.key(), std::move(*decoded));
    }
    return out;
}

// A plan that does not decode as a whole is rebuilt from its parts when it still names its day.
DayPlan salvagePlan(const QJsonValue &value)
{
    if (!value.isObject())
        return DayPlan();
    if (auto whole = one<DayPlan>(value))
        return *whole;
    const QJsonObject object = value.toObject();
    const QJsonValue day = object.value("day"_L1);
    // Without a day string the plan is dropped even if its items are readable, because rollover
    // books postponed work under plan.day and skips that step when the day is empty.
    if (!day.isString())
        return DayPlan();
    DayPlan plan;
    plan.day = day.toString();
    plan.items = list<PlanItem>(object.value("items"_L1));
    plan.deferred = list<OpenTask>(object.value("deferred"_L1));
    plan.changes = list<PlanChange>(object.value("changes"_L1));
    plan.checkedAt = one<QDateTime>(object.value("checkedAt"_L1));
    return plan;
}

} // namespace

namespace StateSalvage {

std::optional<StoredState> salvage(const QByteArray &bytes, const QDateTime &now)
{
    // Has to stand before the first decode and live until the return: the decode calls below take
    // no mode argument.
    const Json::LossyScope lossy(true);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();

    StoredState state;
    if (auto settings = one<DaySettings>(o.value("settings"_L1)))
        state.settings = std::move(*settings);
    state.routines = list<Routine>(o.value("routines"_L1));
    state.checkIn = one<CheckIn>(o.value("checkIn"_L1));
    state.history = entries<DayRecord>(o.value("history"_L1));
    state.openTasks = list<OpenTask>(o.value("openTasks"_L1));
    // A "dismissals" key of any value wins; only without it are the legacy struck keys migrated.
    if (o.contains("dismissals"_L1))
        state.dismissals = entries<Dismissal>(o.value("dismissals"_L1));
    else
        state.dismissals = StoredState::legacyDismissals(list<QString>(o.value("dismissedSourceKeys"_L1)), now);
    state.fixedEvents = list<PlanItem>(o.value("fixedEvents"_L1));
    state.fixedEventsFetchedAt = one<QDateTime>(o.value("fixedEventsFetchedAt"_L1));
    if (auto writeBack = one<WriteBackQueue>(o.value("writeBack"_L1)))
        state.writeBack = std::move(*writeBack);
    // Read as a list first, so an element that is no string is dropped alone; duplicates then
    // merge in the set.
    const QStringList completable = list<QString>(o.value("completableSourceKeys"_L1));
    state.completableSourceKeys = QSet<QString>(completable.begin(), completable.end());
    state.reminders = list<Reminder>(o.value("reminders"_L1));
    state.extras = entries<ItemExtras>(o.value("extras"_L1));
    if (auto health = one<HealthState>(o.value("health"_L1)))
        state.health = std::move(*health);
    state.goals = list<Goal>(o.value("goals"_L1));
    state.praised = entries<QDateTime>(o.value("praised"_L1));
    state.blockPurposes = entries<BlockPurpose>(o.value("blockPurposes"_L1));
    state.plan = salvagePlan(o.value("plan"_L1));
    return state;
}

} // namespace StateSalvage
