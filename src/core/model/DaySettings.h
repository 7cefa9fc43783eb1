#pragma once

// The user's settings that live inside the state document. Times of day are minutes since
// local midnight; nothing here checks that they are ordered or lie within a day.

#include "model/Enums.h"
#include "model/RecordHash.h"
#include "model/SidebarEdge.h"

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct DaySettings
{
    int wakeDefault = 390; // 06:30, when the day has no check-in
    int sleepDefault = 1350; // 22:30, when the day has no check-in
    int workStart = 480; // 08:00
    int workEnd = 1020; // 17:00
    QSet<int> workdays { 2, 3, 4, 5, 6 }; // Sunday = 1: Monday to Friday
    int overlaySeconds = 8;
    int bannerMinutesBefore = 5;
    bool hardMode = true;
    int sittingLimitMinutes = 90;
    int jokersPerDay = 2;
    int jokerMinutes = 30;
    int postponeLimit = 3;
    bool dailyCheckIn = true;
    QList<LLMProvider> providerOrder = defaultProviderOrder();
    int plannerIntervalMinutes = 5;
    QStringList blockedBundleIDs;
    bool lockCodingTools = true;
    QString language = QStringLiteral("system"); // "system", "de" or "en"
    // False only in fresh settings, which is what starts the first-run onboarding; stored
    // settings without the key read it as true.
    bool onboardingDone = false;
    bool sidebarReserve = true;
    SidebarEdge sidebarEdge = SidebarEdge::Right;
    std::optional<quint32> sidebarDisplay; // absent: the first screen
    bool appleCalendarEnabled = true;
    bool remindersEnabled = true;

    static QList<LLMProvider> defaultProviderOrder();
    // What stored settings without a usable "blockedBundleIDs" get. Fresh settings start empty.
    static QStringList fallbackBlockedBundleIDs();

    // Whether the source key belongs to a source the user switched off (Calendar or Reminders).
    bool isDisabled(QStringView sourceKey) const;

    static DaySettings fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const DaySettings &, const DaySettings &) = default;
    friend size_t qHash(const DaySettings &s, size_t seed = 0)
    {
        return RecordHash::combine(seed, s.wakeDefault, s.sleepDefault, s.workStart, s.workEnd, s.workdays,
            s.overlaySeconds, s.bannerMinutesBefore, s.hardMode, s.sittingLimitMinutes, s.jokersPerDay, s.jokerMinutes,
            s.postponeLimit, s.dailyCheckIn, s.providerOrder, s.plannerIntervalMinutes, s.blockedBundleIDs,
            s.lockCodingTools, s.language, s.onboardingDone, s.sidebarReserve, s.sidebarEdge, s.sidebarDisplay,
            s.appleCalendarEnabled, s.remindersEnabled);
    }
};
