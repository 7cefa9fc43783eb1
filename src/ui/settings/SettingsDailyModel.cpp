/*
 * Shows the daily values from the document and writes changes back by two routes: the check-in and
 * the workdays through changeSettings(), the sick switch through the app state's health. The
 * setters leave the members alone, which are refilled in recompute().
 */
#include "settings/SettingsDailyModel.h"

#include "model/DayKey.h"

#include <algorithm>

SettingsDailyModel::SettingsDailyModel(QObject *parent)
    : SettingsPaneModel(parent)
{ }

void SettingsDailyModel::setDailyCheckIn(bool on)
{
    changeSettings([&](DaySettings &settings) { settings.dailyCheckIn = on; });
}

void SettingsDailyModel::setSick(bool on)
{
    AppState *appState = state();
    if (!appState)
        return;
    const QString today = DayKey::string(appState->now(), appState->calendar());
    appState->updateHealth(
        appState->health().answering(on ? HealthAnswer::Unwell : HealthAnswer::Recovered, std::nullopt, today));
}

void SettingsDailyModel::setWorkdays(const QVariantList &days)
{
    QSet<int> workdays;
    // Numbers outside 1 to 7 are dropped, as is text that is no number, since toInt() gives 0 for
    // it; the set merges repeats. So 2, 2, 9 stores just 2.
    for (const QVariant &day : days)
        if (const int number = day.toInt(); number >= 1 && number <= 7)
            workdays.insert(number);
    changeSettings([&](DaySettings &settings) { settings.workdays = workdays; });
}

void SettingsDailyModel::recompute()
{
    const DaySettings &settings = document().settings;
    m_dailyCheckIn = settings.dailyCheckIn;
    m_sick = document().health.status.isSick();
    // A QSet has no fixed order, so the days are sorted to give the view a stable ascending list.
    QList<int> days(settings.workdays.cbegin(), settings.workdays.cend());
    std::sort(days.begin(), days.end());
    m_workdays.clear();
    for (const int day : std::as_const(days))
        m_workdays.append(day);
    Q_EMIT shownChanged();
}

#include "moc_SettingsDailyModel.cpp"
