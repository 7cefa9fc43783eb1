#pragma once

// Which achievements deserve a word of praise, and which one to show now: at most one a day, and
// each occasion once.

#include "model/DayRecord.h"
#include "model/Goal.h"
#include "model/Routine.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct Praise
{
    enum class Kind { GoalReached, GoalSteps, SportWeek, ReadingWeek, FamilyMore };

    Kind kind = Kind::GoalReached;
    QString goalTitle; // goalReached, goalSteps
    int number = 0; // goalSteps: total steps; sportWeek: days; readingWeek: minutes; familyMore: minutes above usual

    static Praise goalReached(const QString &title) { return { Kind::GoalReached, title, 0 }; }
    static Praise goalSteps(const QString &title, int steps) { return { Kind::GoalSteps, title, steps }; }
    static Praise sportWeek(int days) { return { Kind::SportWeek, {}, days }; }
    static Praise readingWeek(int minutes) { return { Kind::ReadingWeek, {}, minutes }; }
    static Praise familyMore(int minutes) { return { Kind::FamilyMore, {}, minutes }; }

    friend bool operator==(const Praise &, const Praise &) = default;
};

namespace PraiseRules {

// A praise that is due, with the key under which it is remembered once shown.
struct Earned
{
    Praise praise;
    QString key;
    friend bool operator==(const Earned &, const Earned &) = default;
};

// Planned minutes of the reading routines done on the given days.
int readingMinutes(
    const QStringList &weekKeys, const QMap<QString, DayRecord> &history, const QList<Routine> &routines);

// steps: each goal's total steps (banked and today's) by goal identifier.
QList<Earned> earned(const QDateTime &now, const QMap<QString, DayRecord> &history, const QList<Routine> &routines,
    const QList<Goal> &goals, const QMap<QString, int> &steps, const Calendar &calendar);

// Nothing when a praise was already shown today; else the first earned praise not shown yet.
std::optional<Earned> next(
    const QList<Earned> &earned, const QMap<QString, QDateTime> &shown, const QDateTime &now, const Calendar &calendar);

} // namespace PraiseRules
