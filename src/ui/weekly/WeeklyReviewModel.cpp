/*
 * Computes the current week's figures in one pass and keeps them as localized texts and chart
 * numbers for the view. WeekStats supplies the header, tiles, chart, stuck tasks and tips, while
 * the praise comes from PraiseRules, which also needs the goals' step totals. recompute() rebuilds
 * every list from scratch and emits changed() once at the end, so a reader reacting to that signal
 * sees one consistent week. The tiles go through their own row model instead.
 */
#include "weekly/WeeklyReviewModel.h"

#include "model/DayKey.h"
#include "review/DayName.h"
#include "weekly/GoalMatch.h"
#include "weekly/GoalText.h"
#include "weekly/PraiseRules.h"
#include "weekly/WeekStats.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

WeeklyReviewModel::WeeklyReviewModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_tiles(new RowModel({ "key", "label", "value", "note", "tint", "onTrack" }, this))
{ }

// Without a Texts object the key itself is returned, so recompute() can run before one is set.
QString WeeklyReviewModel::R(const QString &key, const QVariantList &arguments) const
{
    return texts() ? texts()->R(key, arguments) : key;
}

QString WeeklyReviewModel::hours(int minutes) const
{
    // The formatter takes seconds: 90 minutes go in as 5400.
    return DayFormat::decimalHours(minutes * 60.0, locale());
}

void WeeklyReviewModel::recompute()
{
    const StoredState &doc = document();
    const QLocale here = locale();
    const WeekStats stats
        = WeekStats::compute(now(), doc.history, doc.routines, doc.openTasks, doc.settings, calendar());
    const auto dayName
        = [&](const QString &key, bool shortName) { return Review::dayName(key, shortName, calendar(), here); };

    // German puts the day before the month, with a dot; every other language gets the month first,
    // as in "Monday, March 2".
    const QString eyebrowPattern = here.language() == QLocale::German ? u"dddd, d. MMMM"_s : u"dddd, MMMM d"_s;
    m_eyebrow = R(u"week.eyebrow"_s, { here.toString(calendar().date(now()), eyebrowPattern) });
    m_title = R(u"week.title"_s, { hours(stats.screenMinutes), hours(stats.familyMinutes) });

    // The same step totals the rest of the program counts: each done item matched once.
    const QHash<QString, int> today = GoalMatch::stepsTodayByGoal(doc.goals, doc.plan, doc.blockPurposes);
    QMap<QString, int> steps;
    // If two goals share an identifier, the first one's stored count is kept. A goal with no step
    // done today adds 0, so 4 stored and 1 today give 5.
    for (const Goal &goal : doc.goals)
        if (!steps.contains(goal.id))
            steps.insert(
                goal.id, int(std::min<qint64>(goal.steps + today.value(goal.id), std::numeric_limits<int>::max())));
    // The strip shows the first three.
    m_praise.clear();
    // Nothing is sorted here: the order earned() returns decides which three are shown.
    for (const PraiseRules::Earned &earned :
        PraiseRules::earned(now(), doc.history, doc.routines, doc.goals, steps, calendar())) {
        if (m_praise.size() == 3)
            break;
        m_praise.append(PraiseText::line(earned.praise, uiTexts()));
    }

    QStringList missed;
    for (const QString &key : stats.sportMissed)
        missed.append(dayName(key, true));
    const auto tile = [](const QString &key, const QString &label, const QString &value, const QString &note,
                          const QString &tint, bool onTrack) {
        return QVariantHash { { u"key"_s, key }, { u"label"_s, label }, { u"value"_s, value }, { u"note"_s, note },
            { u"tint"_s, tint }, { u"onTrack"_s, onTrack } };
    };
    // The onTrack limits are in minutes or plain counts. The screen limit of 2400 minutes is
    // exactly the 40 hours its note is given, but the family, sport, reading and linkedin tiles
    // are on track below the figure in their texts: 4 sport days of 5, 6 reading days of 7, 225
    // minutes (3.75 hours) of 5 hours. The postponed note names the first stuck task, so the empty
    // list is handled before first() is called.
    m_tiles->setRows({
        tile(u"screen"_s, R(u"week.tile.screen"_s), R(u"week.hours"_s, { hours(stats.screenMinutes) }),
            R(u"week.tile.screen.note"_s, { 40 }), u"sales"_s, stats.screenMinutes <= 2400),
        tile(u"family"_s, L(u"category.family"_s), R(u"week.hours"_s, { hours(stats.familyMinutes) }),
            R(u"week.tile.family.note"_s, { 4 }), u"family"_s, stats.familyMinutes >= 180),
        tile(u"sport"_s, R(u"week.tile.sport"_s), R(u"week.of"_s, { stats.sportDays, 5 }),
            missed.isEmpty() ? R(u"week.tile.sport.none"_s)
                             : R(u"week.tile.sport.missed"_s, { here.createSeparatedList(missed) }),
            u"body"_s, stats.sportDays >= 4),
        tile(u"reading"_s, R(u"week.tile.reading"_s), R(u"week.of"_s, { stats.readingDays, 7 }),
            R(u"week.tile.reading.note"_s), u"learning"_s, stats.readingDays >= 6),
        tile(u"linkedin"_s, R(u"week.tile.linkedin"_s), R(u"week.ofHours"_s, { hours(stats.linkedInMinutes), 5 }),
            R(u"week.tile.linkedin.note"_s, { stats.linkedInDays }), u"sales"_s, stats.linkedInMinutes >= 225),
        tile(u"postponed"_s, R(u"week.tile.postponed"_s), R(u"week.times"_s, { stats.postponed }),
            stats.stuck.isEmpty()
                ? QString()
                : R(u"week.tile.postponed.note"_s, { stats.stuck.first().count, stats.stuck.first().title }),
            u"nowLine"_s, stats.postponed <= 5),
    });

    const QString todayKey = DayKey::string(now(), calendar());
    int largest = 0;
    m_days.clear();
    for (const WeekStats::Day &day : stats.days) {
        // The largest single value of either series, not the sum of a day's two.
        largest = std::max({ largest, day.screenMinutes, day.lifeMinutes });
        m_days.append(QVariantMap { { u"key"_s, day.key }, { u"today"_s, day.key == todayKey },
            { u"screen"_s, day.screenMinutes }, { u"life"_s, day.lifeMinutes },
            { u"a11y"_s,
                R(u"week.chart.day"_s,
                    { dayName(day.key, false), hours(day.screenMinutes), hours(day.lifeMinutes) }) } });
    }
    // Up to 600 minutes the scale stays at 630, so a quiet or empty week does not stretch its bars
    // and the peak is never zero. Above that it leaves 5 percent of headroom: 601 gives 631.05.
    // Both branches meet at 600, since 1.05 times 600 is 630, so the scale does not jump there.
    m_peak = largest >= 601 ? 1.05 * largest : 630;

    m_stuck.clear();
    // mid() returns fewer entries when the list is shorter than five.
    for (const WeekStats::Stuck &task : stats.stuck.mid(0, 5))
        m_stuck.append(R(u"week.stuck.row"_s, { task.title, task.count }));

    // The work end is placed on today's date to become an instant that can be formatted; the tips
    // use only its time of day.
    const QString workEnd = hhmm(calendar().instant(calendar().date(now()), doc.settings.workEnd));
    // The family and screen tips carry how far the week is from its target; their sentences name
    // what the week had ("Only 2 h with family", "42 h of screen"), so they show the week's own
    // figures.
    m_tips.clear();
    // Tips keep the order WeekStats gives them. The switch has no default, so a kind without a
    // case adds no line.
    for (const WeekTip &tip : stats.tips) {
        switch (tip.kind) {
        case WeekTip::Kind::MustDo:
            m_tips.append(R(u"week.tip.mustDo"_s, { tip.title, dayName(tip.day, false) }));
            break;
        case WeekTip::Kind::HeavyDay:
            // The meaning of number depends on the kind: here it is minutes and goes through
            // hours(), while ReadingShort passes it on unconverted.
            m_tips.append(R(u"week.tip.heavyDay"_s, { dayName(tip.day, false), hours(tip.number) }));
            break;
        case WeekTip::Kind::SportMissed:
            m_tips.append(R(u"week.tip.sportMissed"_s, { dayName(tip.day, false) }));
            break;
        case WeekTip::Kind::FamilyShort:
            m_tips.append(R(u"week.tip.familyShort"_s, { hours(stats.familyMinutes) }));
            break;
        case WeekTip::Kind::ReadingShort:
            m_tips.append(R(u"week.tip.readingShort"_s, { tip.number }));
            break;
        case WeekTip::Kind::ScreenOver:
            m_tips.append(R(u"week.tip.screenOver"_s, { hours(stats.screenMinutes), workEnd }));
            break;
        case WeekTip::Kind::PlanMustDos:
            m_tips.append(R(u"week.tip.planMustDos"_s));
            break;
        case WeekTip::Kind::ProtectEvening:
            m_tips.append(R(u"week.tip.protectEvening"_s, { workEnd }));
            break;
        }
    }
    // Emitted on every pass, even when the results are the same as before.
    Q_EMIT changed();
}

#include "moc_WeeklyReviewModel.cpp"
