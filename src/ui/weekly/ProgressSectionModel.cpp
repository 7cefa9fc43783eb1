/*
 * Turns goals, routines and history into praise lines, goal rows and habit rows. recompute() first
 * drops day starts that belong to another calendar, then counts today's steps once for the praise
 * and goal passes; the habit pass needs only routines and history. Two caches outlive an
 * evaluation: m_dayStarts, shared by the goal and habit passes, and m_weekCells, which each habit
 * pass replaces at its end.
 */
#include "weekly/ProgressSectionModel.h"

#include "model/DayKey.h"
#include "support/DatePattern.h"
#include "support/Json.h"
#include "weekly/GoalMatch.h"
#include "weekly/GoalRoadmap.h"
#include "weekly/GoalText.h"
#include "weekly/HabitTrend.h"
#include "weekly/PraiseRules.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The names are also the endings of the "roadmap.pace." text keys, so changing one changes the
// text lookup as well as the role's value.
QString paceName(GoalRoadmap::Pace pace)
{
    switch (pace) {
    case GoalRoadmap::Pace::Open:
        return u"open"_s;
    case GoalRoadmap::Pace::Ahead:
        return u"ahead"_s;
    case GoalRoadmap::Pace::OnTrack:
        return u"onTrack"_s;
    case GoalRoadmap::Pace::Behind:
        return u"behind"_s;
    case GoalRoadmap::Pace::Overdue:
        return u"overdue"_s;
    case GoalRoadmap::Pace::Done:
        return u"done"_s;
    }
    // Reached only for a value outside the enumerators; the switch has no default, so compilers
    // can warn about a newly added pace.
    return u"open"_s;
}

} // namespace

ProgressSectionModel::ProgressSectionModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_goals(new RowModel({ "key", "title", "category", "percent", "steps", "pace", "paceLabel", "todayShare",
                               "expectedPercent", "marks", "hasDeadline", "start", "daysLeft", "due", "a11y" },
          this))
    , m_habits(new RowModel({ "key", "title", "category", "since", "weeks", "thisWeek", "average", "a11y" }, this))
{ }

void ProgressSectionModel::recompute()
{
    // A day starts at the same instant in every evaluation while the calendar stays: the starts
    // of the history's days are found once, not on each burst of changes.
    if (!(m_dayStartsCalendar == calendar())) {
        // Must happen before the passes below, which would otherwise read instants found with the
        // old calendar.
        m_dayStarts.clear();
        m_dayStartsCalendar = calendar();
    }
    const StoredState &doc = document();
    const QHash<QString, int> today = GoalMatch::stepsTodayByGoal(doc.goals, doc.plan, doc.blockPurposes);
    QMap<QString, int> steps;
    for (const Goal &goal : doc.goals) {
        // When two goals share an identifier, the first one counts. The sum is capped at the
        // largest int before the narrowing cast, so a huge step total cannot wrap to a negative
        // number.
        if (!steps.contains(goal.id))
            steps.insert(
                goal.id, int(std::min<qint64>(goal.steps + today.value(goal.id), std::numeric_limits<int>::max())));
    }
    recomputePraise(steps);
    recomputeGoals(today);
    recomputeHabits();
}

const std::optional<QDateTime> &ProgressSectionModel::dayStart(const QString &key)
{
    // A key that yields no date is stored with its empty result, so it is not converted again. The
    // returned reference points into the cache: use it before another call can insert an entry.
    auto known = m_dayStarts.constFind(key);
    if (known == m_dayStarts.constEnd())
        known = m_dayStarts.insert(key, DayKey::date(key, calendar()));
    return *known;
}

void ProgressSectionModel::recomputePraise(const QMap<QString, int> &steps)
{
    const StoredState &doc = document();
    const UiTexts texts = uiTexts();
    QStringList lines;
    for (const PraiseRules::Earned &earned :
        PraiseRules::earned(now(), doc.history, doc.routines, doc.goals, steps, calendar())) {
        // Takes the first three in the order PraiseRules gives them, so that order decides what is
        // shown.
        if (lines.size() == 3)
            break;
        lines.append(PraiseText::line(earned.praise, texts));
    }
    if (lines == m_praise)
        return;
    m_praise = lines;
    Q_EMIT praiseChanged();
}

void ProgressSectionModel::recomputeGoals(const QHash<QString, int> &today)
{
    const StoredState &doc = document();
    const UiTexts texts = uiTexts();
    const QLocale here = locale();
    const QString dayMonth = DatePattern::dayMonth(here);
    // The calendar decides which day an instant falls on; the locale only writes it.
    const auto shortDate = [&](const QDateTime &instant) { return here.toString(calendar().date(instant), dayMonth); };
    QList<QVariantHash> rows;
    qsizetype index = 0;
    GoalRoadmap::computeEach(
        doc.goals, doc.history, today, now(), calendar(), &m_dayStarts, [&](const GoalRoadmap &roadmap) {
            // Relies on computeEach() calling back once per goal in the order of doc.goals. A
            // skipped or reordered call would pair a roadmap with the wrong goal.
            const Goal &goal = doc.goals.at(index++);
            const qint64 steps = goal.steps + today.value(goal.id);
            const QString pace = paceName(roadmap.pace);
            const QString paceLabel = L(u"roadmap.pace."_s + pace);
            // Points rather than maps: a goal worked on daily has a mark for every day of the year.
            QList<QPointF> marks;
            marks.reserve(roadmap.marks.size());
            for (const GoalRoadmap::Mark &mark : roadmap.marks)
                marks.append(QPointF(mark.share, mark.steps));
            QString daysLeft;
            // The count runs between calendar dates, not in spans of 24 hours: at 23:00, a
            // deadline at 01:00 the next day is 1 day away. Overdue and done goals keep the empty
            // text.
            if (roadmap.deadline && roadmap.pace != GoalRoadmap::Pace::Overdue
                && roadmap.pace != GoalRoadmap::Pace::Done)
                daysLeft = L(u"roadmap.daysLeft"_s,
                    { qlonglong(calendar().daysBetween(calendar().date(now()), calendar().date(*roadmap.deadline))) });
            // A done goal reports -1 as its expected percent even when the roadmap has one. That
            // value lies outside 0 to 100, so an expected 0 stays distinguishable from none.
            rows.append(
                { { u"key"_s, goal.id }, { u"title"_s, goal.title }, { u"category"_s, Json::rawValue(goal.category) },
                    { u"percent"_s, goal.percent }, { u"steps"_s, qlonglong(steps) }, { u"pace"_s, pace },
                    { u"paceLabel"_s, paceLabel }, { u"todayShare"_s, roadmap.todayShare },
                    { u"expectedPercent"_s,
                        roadmap.expectedPercent && roadmap.pace != GoalRoadmap::Pace::Done ? *roadmap.expectedPercent
                                                                                           : -1 },
                    { u"marks"_s, QVariant::fromValue(marks) }, { u"hasDeadline"_s, roadmap.deadline.has_value() },
                    { u"start"_s, L(u"roadmap.start"_s, { shortDate(roadmap.start) }) }, { u"daysLeft"_s, daysLeft },
                    { u"due"_s, GoalText::due(goal, texts, calendar()) },
                    { u"a11y"_s, L(u"roadmap.a11y"_s, { goal.title, goal.percent, paceLabel, qlonglong(steps) }) } });
        });
    m_goals->setRows(rows);
}

void ProgressSectionModel::recomputeHabits()
{
    const StoredState &doc = document();
    QLocale here = locale();
    here.setNumberOptions(QLocale::OmitGroupSeparator);
    QList<const Routine *> shown;
    QStringList ids;
    for (const Routine &routine : doc.routines) {
        // Skipped routines enter neither list, which keeps shown and ids parallel. The pointers
        // refer to the document's own routines, so that list must not change during this pass.
        if (!routine.enabled || routine.category == Category::Pause)
            continue;
        shown.append(&routine);
        ids.append(routine.id);
    }
    // The trends are read by index below, so they have to come back in the order of ids.
    const QList<HabitTrend> trends = HabitTrend::computeAll(ids, doc.history, now(), 12, calendar());
    const QString dayMonth = DatePattern::dayMonth(here);
    QHash<QString, QString> weekDays;
    // Every row has the same twelve weeks and a week holds at most seven days done: the help texts
    // repeat from row to row and are written once.
    QHash<std::pair<QString, int>, QString> weekHelps;
    QHash<WeekCell, QVariant> cells;
    QList<QVariantHash> rows;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Routine &routine = *shown.at(i);
        const HabitTrend &trend = trends.at(i);
        // A habit with nothing done gets no row; the index still moves on, so later routines keep
        // their own trends.
        if (trend.total <= 0)
            continue;
        QVariantList weeks;
        int finished = 0;
        int finishedDays = 0;
        for (const HabitTrend::Week &week : trend.weeks) {
            // Each week's first day is written once.
            auto day = weekDays.constFind(week.key);
            if (day == weekDays.constEnd()) {
                // If the key gives no date, the key itself serves as the day's text.
                const std::optional<QDateTime> &first = dayStart(week.key);
                day = weekDays.insert(week.key, first ? here.toString(calendar().date(*first), dayMonth) : week.key);
            }
            auto help = weekHelps.constFind({ week.key, week.count });
            if (help == weekHelps.constEnd())
                help = weekHelps.insert({ week.key, week.count }, L(u"habit.week"_s, { *day, week.count }));
            // The help text is part of the cell's identity, so a change of language yields new
            // cells instead of reusing old wording.
            const WeekCell cell { week.key, week.count, week.current, week.beforeStart, *help };
            auto value = cells.constFind(cell);
            if (value == cells.constEnd()) {
                // Looks among this pass's cells first, then among the last evaluation's, and
                // builds a new map only when both lack the cell.
                const auto known = m_weekCells.constFind(cell);
                value = cells.insert(cell,
                    known != m_weekCells.constEnd()
                        ? *known
                        : QVariant(QVariantMap { { u"key"_s, week.key }, { u"count"_s, week.count },
                            { u"current"_s, week.current }, { u"beforeStart"_s, week.beforeStart },
                            { u"help"_s, *help } }));
            }
            weeks.append(*value);
            // The running week would pull the average down while it is unfinished, and weeks
            // before the habit's start say nothing about it, so neither counts.
            if (!week.current && !week.beforeStart) {
                ++finished;
                finishedDays += week.count;
            }
        }
        // With no finished week the average is 0, which avoids dividing by zero.
        const double average = finished > 0 ? double(finishedDays) / finished : 0.0;
        // Finished weeks of 3, 4 and 4 days give 11 / 3 = 3.67, rounded to 3.7 and shown with one
        // decimal. An average of 4.04 rounds to 4.0 and is shown without decimals.
        const double rounded = std::round(average * 10) / 10;
        const QString averageText = here.toString(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
        // Reads the last entry as this week, which needs the weeks to run from oldest to newest.
        const int thisWeek = trend.weeks.isEmpty() ? 0 : trend.weeks.last().count;
        // Stays empty when the trend has no start or its key gives no date.
        QString since;
        if (trend.since)
            if (const std::optional<QDateTime> &first = dayStart(*trend.since))
                since = L(
                    u"habit.since"_s, { here.toString(calendar().date(*first), DatePattern::dayMonth(here, true)) });
        rows.append({ { u"key"_s, routine.id }, { u"title"_s, routine.title },
            { u"category"_s, Json::rawValue(routine.category) }, { u"since"_s, since }, { u"weeks"_s, weeks },
            { u"thisWeek"_s, thisWeek }, { u"average"_s, averageText },
            { u"a11y"_s, L(u"habit.a11y"_s, { routine.title, thisWeek, averageText }) } });
    }
    // Swapped only after the loop, which still looks up the previous cells. Keeping just this
    // pass's cells lets weeks that are no longer shown drop out, so the cache does not grow.
    m_weekCells.swap(cells);
    m_habits->setRows(rows);
}

#include "moc_ProgressSectionModel.cpp"
