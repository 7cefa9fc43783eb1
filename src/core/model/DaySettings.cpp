/*
 * Converts the user's settings to and from JSON and tells whether a source key belongs to a
 * switched-off source. Reading takes most fallbacks from a freshly built settings object, so a
 * default changed in the struct also changes what stored settings get for a missing key. The
 * provider order, blocked list, onboarding flag and sidebar display depart from that pattern.
 * Reading and writing must use the same keys, because a key known to one side alone loses its
 * value on the next round trip.
 */
#include "DaySettings.h"

#include "support/Json.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Named once because the reader, its error text and the writer all use it.
constexpr auto sidebarDisplayKey = "sidebarDisplay"_L1;

// A display number is an unsigned 32-bit value; anything else is a bad value under the field rule.
std::optional<quint32> readDisplay(const Json::ObjectReader &r)
{
    // Read as 64-bit so that a number outside the range arrives whole and can be judged here:
    // 4294967295 is accepted, 4294967296 and -1 are not.
    const std::optional<qint64> number = r.optional<qint64>(sidebarDisplayKey);
    if (!number)
        return std::nullopt;
    if (*number < 0 || *number > std::numeric_limits<quint32>::max()) {
        // Lossy reading treats an out-of-range number like a missing one. Otherwise the error
        // names the key and the number, and the conversion at the end relies on the failure call
        // not returning.
        if (Json::isLossy())
            return std::nullopt;
        Json::fail(Json::DecodeError::Kind::DataCorrupted,
            u"%1: Parsed JSON number <%2> does not fit in an unsigned 32-bit number."_s.arg(sidebarDisplayKey)
                .arg(*number));
    }
    return quint32(*number);
}

} // namespace

QList<LLMProvider> DaySettings::defaultProviderOrder()
{
    // Takes the order from the enum's case list, so no second list of providers has to be kept in
    // step here.
    const auto all = Json::allCases<LLMProvider>();
    return QList<LLMProvider>(all.begin(), all.end());
}

QStringList DaySettings::fallbackBlockedBundleIDs()
{
    return { u"com.anthropic.claudefordesktop"_s, u"com.openai.codex"_s, u"com.apple.Terminal"_s,
        u"com.todesktop.230313mzl4w4u92"_s };
}

// Builds each prefix with sourceKey and an empty identifier, so the test follows the way keys are
// made. The parameter is named differently from the declaration because the name used there would
// hide that function. A key that matches neither source counts as enabled.
bool DaySettings::isDisabled(QStringView key) const
{
    // The colon matters: "appleRemindersX:1" is no key of the Reminders source.
    const auto isOf = [key](ItemSource source) { return key.startsWith(sourceKey(source, QString())); };
    return (!appleCalendarEnabled && isOf(ItemSource::AppleCalendar))
        || (!remindersEnabled && isOf(ItemSource::AppleReminders));
}

DaySettings DaySettings::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    const DaySettings defaults;
    DaySettings s;
    s.wakeDefault = r.field("wakeDefault"_L1, defaults.wakeDefault);
    s.sleepDefault = r.field("sleepDefault"_L1, defaults.sleepDefault);
    s.workStart = r.field("workStart"_L1, defaults.workStart);
    s.workEnd = r.field("workEnd"_L1, defaults.workEnd);
    // One value: a single bad weekday makes the whole set bad.
    s.workdays = r.field("workdays"_L1, defaults.workdays);
    s.overlaySeconds = r.field("overlaySeconds"_L1, defaults.overlaySeconds);
    s.bannerMinutesBefore = r.field("bannerMinutesBefore"_L1, defaults.bannerMinutesBefore);
    s.hardMode = r.field("hardMode"_L1, defaults.hardMode);
    s.sittingLimitMinutes = r.field("sittingLimitMinutes"_L1, defaults.sittingLimitMinutes);
    s.jokersPerDay = r.field("jokersPerDay"_L1, defaults.jokersPerDay);
    s.jokerMinutes = r.field("jokerMinutes"_L1, defaults.jokerMinutes);
    s.postponeLimit = r.field("postponeLimit"_L1, defaults.postponeLimit);
    s.dailyCheckIn = r.field("dailyCheckIn"_L1, defaults.dailyCheckIn);
    s.providerOrder = r.list<LLMProvider>("providerOrder"_L1, defaultProviderOrder);
    s.plannerIntervalMinutes = r.field("plannerIntervalMinutes"_L1, defaults.plannerIntervalMinutes);
    // Settings stored before the blocked list existed get the usual work tools; a stored empty
    // list is the user's choice and stays empty.
    s.blockedBundleIDs = r.list<QString>("blockedBundleIDs"_L1, fallbackBlockedBundleIDs);
    s.lockCodingTools = r.field("lockCodingTools"_L1, defaults.lockCodingTools);
    s.language = r.field("language"_L1, defaults.language);
    // Settings stored before the onboarding existed belong to users who never need it.
    s.onboardingDone = r.field("onboardingDone"_L1, true);
    s.sidebarReserve = r.field("sidebarReserve"_L1, defaults.sidebarReserve);
    s.sidebarEdge = r.field("sidebarEdge"_L1, defaults.sidebarEdge);
    s.sidebarDisplay = readDisplay(r);
    s.appleCalendarEnabled = r.field("appleCalendarEnabled"_L1, defaults.appleCalendarEnabled);
    s.remindersEnabled = r.field("remindersEnabled"_L1, defaults.remindersEnabled);
    return s;
}

QJsonValue DaySettings::toJson() const
{
    Json::ObjectWriter w;
    // The blocked list has to be written even when empty, since a missing key would bring the
    // fallback tools back on the next read. The same goes for an onboarding flag of false, which
    // would otherwise be read as true.
    w.set("wakeDefault"_L1, wakeDefault)
        .set("sleepDefault"_L1, sleepDefault)
        .set("workStart"_L1, workStart)
        .set("workEnd"_L1, workEnd)
        .set("workdays"_L1, workdays)
        .set("overlaySeconds"_L1, overlaySeconds)
        .set("bannerMinutesBefore"_L1, bannerMinutesBefore)
        .set("hardMode"_L1, hardMode)
        .set("sittingLimitMinutes"_L1, sittingLimitMinutes)
        .set("jokersPerDay"_L1, jokersPerDay)
        .set("jokerMinutes"_L1, jokerMinutes)
        .set("postponeLimit"_L1, postponeLimit)
        .set("dailyCheckIn"_L1, dailyCheckIn)
        .set("providerOrder"_L1, providerOrder)
        .set("plannerIntervalMinutes"_L1, plannerIntervalMinutes)
        .set("blockedBundleIDs"_L1, blockedBundleIDs)
        .set("lockCodingTools"_L1, lockCodingTools)
        .set("language"_L1, language)
        .set("onboardingDone"_L1, onboardingDone)
        .set("sidebarReserve"_L1, sidebarReserve)
        .set("sidebarEdge"_L1, sidebarEdge)
        .set("appleCalendarEnabled"_L1, appleCalendarEnabled)
        .set("remindersEnabled"_L1, remindersEnabled);
    // The key is left out when no display is chosen, which reads back as no choice. The number is
    // widened to the signed 64-bit type the reader asks for, which holds every unsigned 32-bit
    // value.
    if (sidebarDisplay)
        w.setValue(sidebarDisplayKey, qint64(*sidebarDisplay));
    return w.object();
}
