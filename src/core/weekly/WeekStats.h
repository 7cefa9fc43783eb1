#pragma once

// The figures of the weekly review for the Monday-to-Sunday week that contains a moment: screen
// and life minutes per day, family time, sport, reading, outreach, postponements, tasks that keep
// being put off, and two or three tips. Computed on demand from the history; never stored.

#include "model/DayRecord.h"
#include "model/DaySettings.h"
#include "model/OpenTask.h"
#include "model/Routine.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct WeekTip
{
    enum class Kind {
        MustDo,
        HeavyDay,
        SportMissed,
        FamilyShort,
        ReadingShort,
        ScreenOver,
        PlanMustDos,
        ProtectEvening
    };

    Kind kind = Kind::PlanMustDos;
    QString title; // mustDo: the stuck task's title
    QString day; // mustDo, heavyDay, sportMissed: a day key
    int number = 0; // heavyDay: screen minutes; familyShort, screenOver: minutes; readingShort: days

    static WeekTip mustDo(const QString &title, const QString &day) { return { Kind::MustDo, title, day, 0 }; }
    static WeekTip heavyDay(const QString &day, int screenMinutes)
    {
        return { Kind::HeavyDay, {}, day, screenMinutes };
    }
    static WeekTip sportMissed(const QString &day) { return { Kind::SportMissed, {}, day, 0 }; }
    static WeekTip familyShort(int minutes) { return { Kind::FamilyShort, {}, {}, minutes }; }
    static WeekTip readingShort(int days) { return { Kind::ReadingShort, {}, {}, days }; }
    static WeekTip screenOver(int minutes) { return { Kind::ScreenOver, {}, {}, minutes }; }
    static WeekTip planMustDos() { return { Kind::PlanMustDos, {}, {}, 0 }; }
    static WeekTip protectEvening() { return { Kind::ProtectEvening, {}, {}, 0 }; }

    friend bool operator==(const WeekTip &, const WeekTip &) = default;
};

struct WeekStats
{
    struct Day
    {
        QString key;
        int screenMinutes = 0;
        int lifeMinutes = 0; // body, family and learning together
        friend bool operator==(const Day &, const Day &) = default;
    };

    struct Stuck
    {
        QString id;
        QString title;
        int count = 0;
        friend bool operator==(const Stuck &, const Stuck &) = default;
    };

    QList<Day> days;
    int screenMinutes = 0;
    int familyMinutes = 0;
    int sportDays = 0;
    QStringList sportMissed;
    int readingDays = 0;
    int linkedInMinutes = 0;
    int linkedInDays = 0;
    int postponed = 0;
    QList<Stuck> stuck;
    QList<WeekTip> tips;

    friend bool operator==(const WeekStats &, const WeekStats &) = default;

    // Routine identifiers that count as reading.
    static const QSet<QString> &readingRoutineIDs();

    // The seven day keys of the Monday-to-Sunday week that contains the moment.
    static QStringList weekKeys(const QDateTime &containing, const Calendar &calendar);

    static WeekStats compute(const QDateTime &now, const QMap<QString, DayRecord> &history,
        const QList<Routine> &routines, const QList<OpenTask> &openTasks, const DaySettings &settings,
        const Calendar &calendar);
};
