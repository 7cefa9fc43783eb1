/*
 * Converts the whole document to and from one JSON object. fromJson and toJson do the work and
 * throw on failure; decode and encode wrap them and hand the error back as a value. A field has to
 * appear in both directions under the same key, or it is lost between runs. The one key that is
 * read but not written is the legacy "dismissedSourceKeys".
 */
#include "StoredState.h"

using namespace Qt::StringLiterals;

QMap<QString, Dismissal> StoredState::legacyDismissals(const QStringList &keys, const QDateTime &now)
{
    QMap<QString, Dismissal> dismissals;
    for (const QString &key : keys) {
        // For the keys a, b, a the map ends with two entries. Stamping them with the time of
        // decoding gives each a full 30 days before rollover drops it.
        if (!dismissals.contains(key))
            dismissals.insert(key, Dismissal { std::nullopt, now });
    }
    return dismissals;
}

DaySettings StoredState::fallbackSettings()
{
    DaySettings settings;
    settings.onboardingDone = true;
    return settings;
}

StoredState StoredState::fromJson(const QJsonValue &value, const QDateTime &now)
{
    const Json::ObjectReader r(value);
    StoredState state;
    state.settings = r.field("settings"_L1, fallbackSettings());
    state.routines = r.list<Routine>("routines"_L1);
    state.checkIn = r.optional<CheckIn>("checkIn"_L1);
    state.history = r.field("history"_L1, QMap<QString, DayRecord>());
    state.openTasks = r.list<OpenTask>("openTasks"_L1);
    state.plan = r.field("plan"_L1, DayPlan());
    // A bad value throws here in strict mode, before the legacy key is looked at. In lossy mode it
    // gives an empty map, and the legacy key stays ignored because "dismissals" is present.
    state.dismissals = r.field("dismissals"_L1, QMap<QString, Dismissal>());
    // Older documents kept only the struck keys. A "dismissals" key, even a null one, wins.
    if (!r.object().contains("dismissals"_L1))
        state.dismissals = legacyDismissals(r.list<QString>("dismissedSourceKeys"_L1), now);
    state.fixedEvents = r.list<PlanItem>("fixedEvents"_L1);
    state.fixedEventsFetchedAt = r.optional<QDateTime>("fixedEventsFetchedAt"_L1);
    state.writeBack = r.field("writeBack"_L1, WriteBackQueue());
    state.completableSourceKeys = r.field("completableSourceKeys"_L1, QSet<QString>());
    state.reminders = r.list<Reminder>("reminders"_L1);
    state.extras = r.field("extras"_L1, QMap<QString, ItemExtras>());
    state.health = r.field("health"_L1, HealthState());
    state.goals = r.list<Goal>("goals"_L1);
    state.praised = r.field("praised"_L1, QMap<QString, QDateTime>());
    state.blockPurposes = r.field("blockPurposes"_L1, QMap<QString, BlockPurpose>());
    return state;
}

Json::Decoded<StoredState> StoredState::decode(const QJsonValue &value, const QDateTime &now)
{
    try {
        return { fromJson(value, now), {} };
    } catch (const Json::DecodeError &error) {
        // Only decode errors become values; other exceptions pass through to the caller.
        return { std::nullopt, error };
    }
}

QJsonValue StoredState::toJson() const
{
    // Empty lists and maps are written too. For "dismissals" this matters: its presence keeps the
    // next read from migrating legacy keys again.
    return Json::ObjectWriter()
        .set("settings"_L1, settings)
        .set("routines"_L1, routines)
        .setOptional("checkIn"_L1, checkIn)
        .set("history"_L1, history)
        .set("openTasks"_L1, openTasks)
        .set("plan"_L1, plan)
        .set("dismissals"_L1, dismissals)
        .set("fixedEvents"_L1, fixedEvents)
        .setOptional("fixedEventsFetchedAt"_L1, fixedEventsFetchedAt)
        .set("writeBack"_L1, writeBack)
        .set("completableSourceKeys"_L1, completableSourceKeys)
        .set("reminders"_L1, reminders)
        .set("extras"_L1, extras)
        .set("health"_L1, health)
        .set("goals"_L1, goals)
        .set("praised"_L1, praised)
        .set("blockPurposes"_L1, blockPurposes)
        .object();
}

Json::Encoded<StoredState> StoredState::encode() const
{
    try {
        return { toJson(), std::nullopt };
    } catch (const Json::EncodeError &error) {
        // The value is then JSON null, which could itself be stored, so callers must check the
        // error before using it.
        return { QJsonValue(), error };
    }
}
