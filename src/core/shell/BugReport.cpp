/*
 * Formats the report as plain "label: value" text from the facts and settings it is given, and
 * gathers nothing itself. file() builds on summary() and adds the settings block.
 */
#include "BugReport.h"

#include "model/DaySettings.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BugReport {

QString summary(const Facts &facts)
{
    const QStringList lines {
        u"app: "_s + facts.appVersion + u" ("_s + facts.build + u')',
        u"system: "_s + facts.system,
        u"arch: "_s + facts.architecture,
        u"language: "_s + facts.language,
        u"calendar: "_s + facts.calendarAccess,
        u"reminders: "_s + facts.remindersAccess,
        u"accessibility: "_s + (facts.accessibility ? u"granted"_s : u"missing"_s),
        u"planItems: "_s + QString::number(facts.planItems),
        u"routines: "_s + QString::number(facts.routines),
    };
    return lines.join(u'\n');
}

QString file(const Facts &facts, const DaySettings &settings)
{
    const auto flag = [](bool value) { return value ? u"true"_s : u"false"_s; };
    // Taking qint64 lets the same helper print both the settings' integers and the list's size.
    const auto number = [](qint64 value) { return QString::number(value); };

    // Copied into a list to be sorted, so the line does not depend on the order in which the
    // settings hold the days: 5, 1 and 3 are written "1,3,5".
    QList<int> workdays(settings.workdays.cbegin(), settings.workdays.cend());
    std::sort(workdays.begin(), workdays.end());
    QStringList days;
    for (const int day : std::as_const(workdays))
        days.append(QString::number(day));
    QStringList providers;
    // Unlike the workdays, the providers are not sorted, since their order is itself the setting.
    for (const LLMProvider provider : settings.providerOrder)
        providers.append(Json::rawValue(provider));

    // Numbers are written as stored, without conversion to clock times or units.
    const QStringList lines {
        u"wake: "_s + number(settings.wakeDefault),
        u"sleep: "_s + number(settings.sleepDefault),
        u"workStart: "_s + number(settings.workStart),
        u"workEnd: "_s + number(settings.workEnd),
        u"workdays: "_s + days.join(u','),
        u"dailyCheckIn: "_s + flag(settings.dailyCheckIn),
        u"overlaySeconds: "_s + number(settings.overlaySeconds),
        u"bannerMinutesBefore: "_s + number(settings.bannerMinutesBefore),
        u"hardMode: "_s + flag(settings.hardMode),
        u"sittingLimitMinutes: "_s + number(settings.sittingLimitMinutes),
        u"jokersPerDay: "_s + number(settings.jokersPerDay),
        u"jokerMinutes: "_s + number(settings.jokerMinutes),
        u"postponeLimit: "_s + number(settings.postponeLimit),
        u"providerOrder: "_s + providers.join(u','),
        u"plannerIntervalMinutes: "_s + number(settings.plannerIntervalMinutes),
        u"blockedApps: "_s + number(settings.blockedBundleIDs.size()),
        u"lockCodingTools: "_s + flag(settings.lockCodingTools),
        u"languageSetting: "_s + settings.language,
    };
    // The summary ends without a line feed, so the first one closes its last line and the second
    // makes the empty line.
    return summary(facts) + u"\n\n[settings]\n"_s + lines.join(u'\n') + u'\n';
}

} // namespace BugReport
