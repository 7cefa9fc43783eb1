/*
 * These tests check what a view derives from a stored state, a moment and a calendar: the
 * timeline, overdue entries, the current phase, the mascot's pose, sums and onboarding decisions.
 * Helpers turn short strings such as "a 09:00 30 done" into items and reminders, so each row shows
 * a whole day at a glance. A test fills the state, builds the view with a fixed time and queries
 * it. No test reads the real clock, and the boundary rows rely on that to hit exact seconds.
 */
#include "DayFixture.h"
#include "RecordMetaTypes.h"
#include "launch/TestSwitches.h"
#include "model/StoredState.h"
#include "views/StateView.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_stateview {

using Day = DayFixture::LocalDay;

namespace {

// Monday, 2 March 2026 in Berlin; work 08:00–17:00 on weekdays.
const Day today;
const Day yesterday(QDate(2026, 3, 1));
// The day off lies after today, so the test for it needs its own items on that date.
const Day sunday(QDate(2026, 3, 8));

// "id 09:00 60" with an optional status word ("done", "skipped") and category ("pause", "body", …).
PlanItem item(const Day &day, const QString &description)
{
    // The first three words are required, since at() must not be called with an index outside the
    // list.
    const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    PlanItem planItem = DayFixture::block(day, words.at(0), words.at(1), words.at(2).toInt());
    // The optional words may come in either order. Each is tried as a status first and then as a
    // category; a word that is neither changes nothing, so a typo in a description goes unnoticed
    // here.
    for (const QString &word : words.mid(3)) {
        if (const auto status = Json::fromRawValue<ItemStatus>(word))
            planItem.status = *status;
        else if (const auto category = Json::fromRawValue<Category>(word))
            planItem.category = *category;
    }
    return planItem;
}

// "id 09:00", optionally "done 08:00" (done at that time of the same day).
Reminder reminder(const Day &day, const QString &description)
{
    const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    Reminder r;
    r.id = words.at(0);
    r.title = words.at(0);
    r.due = day.at(words.at(1));
    // The done time is read only when a fourth word follows, so "done" alone leaves the reminder
    // open. The time is relative to the reminder's day: "-01:00" means 23:00 on the day before.
    if (words.size() > 3 && words.at(2) == u"done"_s)
        r.doneAt = day.at(words.at(3));
    return r;
}

// Items are always placed on today, while the reminders can be moved to another day. That makes it
// possible to combine today's plan with a reminder left over from yesterday.
StoredState dayWith(const QStringList &items, const QStringList &reminders = {}, const Day &remindersDay = today)
{
    StoredState state;
    state.plan.day = today.key();
    for (const QString &description : items)
        state.plan.items.append(item(today, description));
    for (const QString &description : reminders)
        state.reminders.append(reminder(remindersDay, description));
    return state;
}

QStringList ids(const QList<PlanItem> &items)
{
    QStringList result;
    for (const PlanItem &planItem : items)
        result.append(planItem.id);
    return result;
}

QStringList ids(const QList<OpenTask> &tasks)
{
    QStringList result;
    for (const OpenTask &task : tasks)
        result.append(task.id);
    return result;
}

// The tasks share one estimate, so in the tests they differ only by id and deadline.
OpenTask task(const QString &id, std::optional<QDateTime> deadline)
{
    OpenTask t;
    t.id = id;
    t.title = id;
    t.estimate = 1800;
    t.deadline = deadline;
    return t;
}

// The sick status carries today's key. The tests that use it also ask for a time on today.
void makeSick(StoredState &state)
{
    state.health.status = HealthStatus::sick(today.key(), SickSeverity::Light);
}

} // namespace

class TestStateView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldShowTimeTakingItemsAndTodaysRemindersOnTimeline_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("reminders");
        QTest::addColumn<QStringList>("expected");
        // The item z takes no time and s is skipped, so both disappear. Being done does not remove
        // an item.
        QTest::newRow("zero duration and skipped are left out, done stays")
            << QStringList { u"a 09:00 30"_s, u"z 09:30 0"_s, u"s 10:00 30 skipped"_s, u"d 11:00 30 done"_s }
            << QStringList {} << QStringList { u"a"_s, u"d"_s };
        // Both entries start at 09:00, and the tie goes to the plan item. Reminders appear on the
        // timeline as items whose id has the prefix "reminder:", which keeps them apart from plan
        // items.
        QTest::newRow("plan item before reminder at the same start")
            << QStringList { u"a 09:00 30"_s } << QStringList { u"r 09:00"_s }
            << QStringList { u"a"_s, u"reminder:r"_s };
        QTest::newRow("sorted by start across both lists")
            << QStringList { u"a 10:00 30"_s, u"b 08:00 30"_s } << QStringList { u"r 09:00"_s }
            << QStringList { u"b"_s, u"reminder:r"_s, u"a"_s };
        // The reminder is due today but was done at 23:00 yesterday. The day it was done decides,
        // so it no longer shows.
        QTest::newRow("reminder done yesterday is gone")
            << QStringList {} << QStringList { u"r 09:00 done -01:00"_s } << QStringList {};
        QTest::newRow("reminder done today stays")
            << QStringList {} << QStringList { u"r 09:00 done 09:10"_s } << QStringList { u"reminder:r"_s };
        // 24:00 is midnight at the start of tomorrow. The day does not include its end, so the
        // reminder is left out.
        QTest::newRow("reminder of tomorrow is not today's")
            << QStringList {} << QStringList { u"r 24:00"_s } << QStringList {};
    }
    void shouldShowTimeTakingItemsAndTodaysRemindersOnTimeline()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, expected);
        const StoredState state = dayWith(items, reminders);

        const StateView view(state, today.at(u"12:00"), today.calendar());

        QCOMPARE(ids(view.timelineItems()), expected);
    }

    void shouldListYesterdaysOpenReminderAsOverdueButNotOnTimeline()
    {
        const StoredState state = dayWith({ u"late 09:00 30"_s, u"later 13:00 30"_s }, { u"old 09:00"_s }, yesterday);

        const StateView view(state, today.at(u"12:00"), today.calendar());

        QCOMPARE(ids(view.timelineItems()), (QStringList { u"late"_s, u"later"_s }));
        // At 12:00 the item late ended at 09:30 and is overdue, while later starts only at 13:00.
        // Yesterday's open reminder joins the overdue list although the timeline leaves it out.
        QCOMPARE(ids(view.overdueItems()), (QStringList { u"late"_s, u"reminder:old"_s }));
    }

    void shouldCountDoneItemsOfTimeline()
    {
        const StoredState state
            = dayWith({ u"a 09:00 30 done"_s, u"b 10:00 30 skipped"_s, u"c 11:00 30"_s }, { u"r 09:00 done 09:30"_s });

        // The two are item a and the reminder r. The skipped item does not count as done, and c is
        // still open.
        QCOMPARE(StateView(state, today.at(u"12:00"), today.calendar()).doneCount(), 2);
    }

    void shouldTakeWakeAndSleepFromTodaysCheckInOnly_data()
    {
        QTest::addColumn<QString>("checkInDay");
        QTest::addColumn<int>("wake");
        QTest::addColumn<int>("sleep");
        // The check-in gives 420 and 1380 minutes after midnight, which is 07:00 and 23:00.
        // Without one for today the defaults 390 and 1350 apply, 06:30 and 22:30, and yesterday's
        // check-in must not leak into today.
        QTest::newRow("today's check-in") << today.key() << 420 << 1380;
        QTest::newRow("yesterday's check-in") << yesterday.key() << 390 << 1350;
        QTest::newRow("no check-in") << QString() << 390 << 1350;
    }
    void shouldTakeWakeAndSleepFromTodaysCheckInOnly()
    {
        QFETCH(QString, checkInDay);
        QFETCH(int, wake);
        QFETCH(int, sleep);
        StoredState state;
        if (!checkInDay.isEmpty())
            state.checkIn = CheckIn { checkInDay, 420, 1380, Energy::Normal, {}, std::nullopt };

        const StateView view(state, today.at(u"12:00"), today.calendar());

        QCOMPARE(view.wakeMinute(), wake);
        QCOMPARE(view.sleepMinute(), sleep);
    }

    void shouldCountDownToWorkEndOnlyWhileAhead_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<std::optional<double>>("expected");
        // At the end itself there is no value at all, not a countdown of zero. One second earlier
        // the value is still 1.
        QTest::newRow("at work end") << today.at(u"17:00") << false << std::optional<double>();
        QTest::newRow("one second before") << today.at(u"17:00").addSecs(-1) << false << std::optional<double>(1);
        // Sixty percent of 540 minutes is 324, which alone would end work at 13:24. The expected
        // 1500 seconds from 13:00 lead to 13:25, so the end is not the bare product.
        QTest::newRow("an hour before") << today.at(u"16:00") << false << std::optional<double>(3600);
        // A sick day keeps 60 % of the nine hours: work ends at 13:25.
        QTest::newRow("sick day ends earlier") << today.at(u"13:00") << true << std::optional<double>(1500);
    }
    void shouldCountDownToWorkEndOnlyWhileAhead()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, sick);
        QFETCH(std::optional<double>, expected);
        StoredState state;
        if (sick)
            makeSick(state);

        QCOMPARE(StateView(state, now, today.calendar()).timeToFeierabend(), expected);
    }

    void shouldChooseNowPhase_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<NowPhase::Kind>("kind");
        QTest::addColumn<QString>("itemID");
        QTest::newRow("running item") << QStringList { u"a 09:00 60"_s, u"b 10:00 60"_s } << today.at(u"09:30") << false
                                      << NowPhase::Kind::Running << u"a"_s;
        // Exactly 30 minutes still count as a short break. The next row asks one second earlier,
        // with 1801 seconds to go, and gets an upcoming item instead.
        QTest::newRow("next item 30 minutes away at work is a short break")
            << QStringList { u"b 10:00 60"_s } << today.at(u"09:30") << false << NowPhase::Kind::ShortBreak << u"b"_s;
        QTest::newRow("30 minutes and a second away is upcoming")
            << QStringList { u"b 10:00 60"_s } << today.at(u"09:30").addSecs(-1) << false << NowPhase::Kind::Upcoming
            << u"b"_s;
        // The item is only 10 minutes away, but without working hours there is no break to speak
        // of.
        QTest::newRow("on a day off it is upcoming")
            << QStringList { u"b 10:00 60"_s } << sunday.at(u"09:50") << false << NowPhase::Kind::Upcoming << u"b"_s;
        // Five minutes are well within the break limit, yet at 07:50 work has not begun. The limit
        // applies only during working hours.
        QTest::newRow("before work start it is upcoming")
            << QStringList { u"b 07:55 30"_s } << today.at(u"07:50") << false << NowPhase::Kind::Upcoming << u"b"_s;
        // The time falls inside the item, but it is done and nothing else follows. That leaves an
        // empty rest of the day before work ends.
        QTest::newRow("a done item does not run") << QStringList { u"a 09:00 60 done"_s } << today.at(u"09:30") << false
                                                  << NowPhase::Kind::DayDone << QString();
        QTest::newRow("nothing left before work end")
            << QStringList {} << today.at(u"16:59") << false << NowPhase::Kind::DayDone << QString();
        // The evening includes the moment work ends: 16:59 is still a finished day, 17:00 is
        // evening.
        QTest::newRow("nothing left from work end on")
            << QStringList {} << today.at(u"17:00") << false << NowPhase::Kind::Evening << QString();
        // 13:25 is the shortened end of work from the countdown test, so both answers have to use
        // the same end.
        QTest::newRow("a sick day's evening begins earlier")
            << QStringList {} << today.at(u"13:25") << true << NowPhase::Kind::Evening << QString();
    }
    void shouldChooseNowPhase()
    {
        QFETCH(QStringList, items);
        QFETCH(QDateTime, now);
        QFETCH(bool, sick);
        QFETCH(NowPhase::Kind, kind);
        QFETCH(QString, itemID);
        // The sunday row plans its items on that day.
        const Day &day = today.calendar().date(now) == sunday.date() ? sunday : today;
        // The state is filled by hand because dayWith() places its items on today, and the sunday
        // row needs them on the other date.
        StoredState state;
        for (const QString &description : items)
            state.plan.items.append(item(day, description));
        if (sick)
            makeSick(state);

        const NowPhase phase = StateView(state, now, today.calendar()).nowPhase();

        QCOMPARE(phase.kind, kind);
        // A phase without an item is compared as an empty id, which is what the finished day and
        // evening rows expect.
        QCOMPARE(phase.item ? phase.item->id : QString(), itemID);
    }

    void shouldFindCurrentAndNextItem_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        // Now is 09:00.
        QTest::newRow("overlapping items: the first in the plan runs")
            << QStringList { u"b 08:30 60"_s, u"a 08:45 60"_s } << u"b"_s << QString();
        // The start belongs to an item, so at 09:00 a is already running. The next item must start
        // strictly later, otherwise a would be reported twice.
        QTest::newRow("an item starting now runs but is not next")
            << QStringList { u"a 09:00 30"_s, u"b 09:30 30"_s } << u"a"_s << u"b"_s;
        QTest::newRow("a done item is neither")
            << QStringList { u"a 08:30 60 done"_s, u"b 10:00 30 done"_s } << QString() << QString();
        // The earliest start is 10:00, shared by b and a. The one that stands first in the plan
        // wins, not the one with the smaller id.
        QTest::newRow("the earliest start is next, plan order on a tie")
            << QStringList { u"c 11:00 30"_s, u"b 10:00 30"_s, u"a 10:00 30"_s } << QString() << u"b"_s;
        // The item runs from 08:00 for 60 minutes and ends exactly now. The end does not belong to
        // the item, so nothing is current.
        QTest::newRow("an item ending now is over") << QStringList { u"a 08:00 60"_s } << QString() << QString();
    }
    void shouldFindCurrentAndNextItem()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, current);
        QFETCH(QString, next);
        const StoredState state = dayWith(items);

        const StateView view(state, today.at(u"09:00"), today.calendar());

        QCOMPARE(view.currentItem() ? view.currentItem()->id : QString(), current);
        QCOMPARE(view.nextItem() ? view.nextItem()->id : QString(), next);
    }

    void shouldChooseMascotPose_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<MascotPose>("pose");
        QTest::newRow("empty day in the morning") << QStringList {} << u"08:00"_s << false << MascotPose::Abend;
        // Night comes before the empty-day pose: the same empty plan gives Abend at 08:00 but
        // Nacht at 04:00.
        QTest::newRow("empty day at night") << QStringList {} << u"04:00"_s << false << MascotPose::Nacht;
        // A plan with everything done comes before night. The empty day above does not count as
        // all done, although it has no open item either.
        QTest::newRow("all done at any hour")
            << QStringList { u"a 09:00 30 done"_s } << u"04:00"_s << false << MascotPose::Ziel;
        // Sickness comes first of all. Together with the rows above this fixes the order: sick,
        // all done, night, empty day and only then the working hours.
        QTest::newRow("sick even with all done")
            << QStringList { u"a 09:00 30 done"_s } << u"10:00"_s << true << MascotPose::Krank;
        // From here on an open item is present and the person is well, so the clock alone decides.
        QTest::newRow("before work") << QStringList { u"a 09:00 30"_s } << u"07:00"_s << false << MascotPose::Morgen;
        QTest::newRow("at work") << QStringList { u"a 09:00 30"_s } << u"10:00"_s << false << MascotPose::Arbeit;
        QTest::newRow("after work") << QStringList { u"a 09:00 30"_s } << u"18:00"_s << false << MascotPose::Abend;
        QTest::newRow("night") << QStringList { u"a 09:00 30"_s } << u"23:00"_s << false << MascotPose::Nacht;
    }
    void shouldChooseMascotPose()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, clock);
        QFETCH(bool, sick);
        QFETCH(MascotPose, pose);
        StoredState state = dayWith(items);
        if (sick)
            makeSick(state);

        QCOMPARE(StateView(state, today.at(clock), today.calendar()).mascotPose(), pose);
    }

    void shouldSumDurationsPerCategoryWithoutPauses()
    {
        // Items without a category word count as Focus. The pause, the skipped item and the
        // reminder are there to show that they add nothing to the sums.
        StoredState state = dayWith({ u"a 09:00 30 done"_s, u"b 10:00 60 body"_s, u"p 11:00 15 pause"_s,
                                        u"c 12:00 45"_s, u"s 13:00 30 skipped learning"_s },
            { u"r 14:00"_s });

        const auto sums = StateView(state, today.at(u"08:00"), today.calendar()).categoryDurations();

        // Focus is 30 plus 45 minutes, 4500 seconds, with the done item included. Body is 60
        // minutes, 3600 seconds. Project is listed with 0 although no item has it, and the list
        // comparison also fixes the order.
        const QList<std::pair<Category, double>> expected { { Category::Focus, 4500 }, { Category::Body, 3600 },
            { Category::Project, 0 } };
        QCOMPARE(sums, expected);
    }

    void shouldListUpcomingOpenPlanItemsByStart()
    {
        const StoredState state
            = dayWith({ u"c 12:00 30"_s, u"a 10:00 30"_s, u"d 11:00 30 done"_s, u"b 11:00 30"_s, u"e 13:00 30"_s },
                { u"r 10:30"_s });

        const StateView view(state, today.at(u"09:00"), today.calendar());

        // The done item d and the reminder are passed over before the limit is applied. The open
        // items sorted by start are a, b, c and e, and the limit of 3 cuts off e.
        QCOMPARE(ids(view.upcoming(3)), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
        // A limit of zero gives an empty list and not an unlimited one.
        QCOMPARE(ids(view.upcoming(0)), QStringList {});
    }

    void shouldSplitOpenTasksAtTodaysStart()
    {
        StoredState state;
        // The border is 00:00 today. One task ends a minute before it and one exactly on it, so an
        // error of a single step at the border shows up.
        state.openTasks = { task(u"late"_s, yesterday.at(u"23:59")), task(u"none"_s, std::nullopt),
            task(u"today"_s, today.at(u"00:00")), task(u"older"_s, yesterday.at(u"08:00")) };

        const StateView view(state, today.at(u"12:00"), today.calendar());

        // The order of the state is kept: late stands before older, although older has the earlier
        // deadline.
        QCOMPARE(ids(view.overdueTasks()), (QStringList { u"late"_s, u"older"_s }));
        // A deadline of today is not overdue, so that task ends up beside the one without a
        // deadline.
        QCOMPARE(ids(view.undatedTasks()), (QStringList { u"none"_s, u"today"_s }));
        QCOMPARE(ids(view.missedDeadlineTasks()), (QStringList { u"late"_s, u"older"_s }));
    }

    void shouldShareExtrasAcrossChunksOfTask()
    {
        StoredState state;
        ItemExtras extras;
        extras.note = u"bring the draft"_s;
        state.extras.insert(u"T"_s, extras);
        const StateView view(state, today.at(u"12:00"), today.calendar());

        // The extras are stored under the task id T. A chunk id such as "T#2" must find them
        // through the part before the #, so a note written once shows on each chunk.
        QCOMPARE(view.extras(u"T#2"_s).note, extras.note);
        // An unknown id returns default extras instead of failing, so callers need not check
        // first.
        QCOMPARE(view.extras(u"other"_s), ItemExtras {});
    }

    void shouldPreferPlanCheckTimeOverLastRun()
    {
        StoredState state;
        const StateView view(state, today.at(u"12:00"), today.calendar());
        // The plan has no check time yet, so the last run passed as the argument is returned.
        QCOMPARE(view.plannerCheckedAt(today.at(u"11:00")), std::optional(today.at(u"11:00")));
        // The state changes after the view was built, and the next check expects the view to see
        // it. The view therefore reads the caller's state and not a copy, and the state has to
        // outlive it.
        state.plan.checkedAt = today.at(u"10:00");
        QCOMPARE(view.plannerCheckedAt(today.at(u"11:00")), std::optional(today.at(u"10:00")));
    }

    void shouldAskForCheckIn_data()
    {
        QTest::addColumn<bool>("onboarding");
        QTest::addColumn<bool>("dailyCheckIn");
        QTest::addColumn<QString>("checkInDay");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no check-in") << false << true << QString() << true;
        // The check-in is tied to its day. One from yesterday counts the same as none.
        QTest::newRow("yesterday's check-in") << false << true << yesterday.key() << true;
        QTest::newRow("today's check-in") << false << true << today.key() << false;
        // The setting and a running onboarding each suppress the question, even when no check-in
        // exists for today.
        QTest::newRow("check-in switched off") << false << false << QString() << false;
        QTest::newRow("during onboarding") << true << true << QString() << false;
    }
    void shouldAskForCheckIn()
    {
        QFETCH(bool, onboarding);
        QFETCH(bool, dailyCheckIn);
        QFETCH(QString, checkInDay);
        QFETCH(bool, expected);
        StoredState state;
        state.settings.dailyCheckIn = dailyCheckIn;
        if (!checkInDay.isEmpty())
            state.checkIn = CheckIn { checkInDay, 420, 1380, Energy::Normal, {}, std::nullopt };

        QCOMPARE(StateView(state, today.at(u"12:00"), today.calendar()).needsCheckIn(onboarding), expected);
    }

    void shouldDecideOnboarding_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onboardingDone");
        QTest::addColumn<bool>("expected");
        QTest::newRow("first run") << QStringList {} << false << true;
        QTest::newRow("done") << QStringList {} << true << false;
        // Inside a dry run the presence of the onboarding switch is enough. Its value "no" does
        // not turn it off, and the stored "done" flag is overruled.
        QTest::newRow("dry run forces it with any value")
            << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaShowOnboarding"_s, u"no"_s } << true << true;
        // Without the dry-run switch the other one has no effect, so the stored flag decides and
        // onboarding stays away.
        QTest::newRow("forcing needs a dry run")
            << QStringList { u"-kolvexaShowOnboarding"_s, u"yes"_s } << true << false;
        // Sample mode overrides the settings in the other direction and hides an onboarding that
        // is still due.
        QTest::newRow("sample mode hides it")
            << QStringList { u"-kolvexaDryRun"_s, u"1"_s, u"-kolvexaSampleData"_s, u"true"_s } << false << false;
        QTest::newRow("dry run alone follows the settings")
            << QStringList { u"-kolvexaDryRun"_s, u"YES"_s } << false << true;
    }
    void shouldDecideOnboarding()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onboardingDone);
        QFETCH(bool, expected);
        DaySettings settings;
        settings.onboardingDone = onboardingDone;

        // The arguments are first reduced to an optional override, and the settings decide only
        // when there is none. The call is static, so it needs neither a state nor a time.
        QCOMPARE(StateView::needsOnboarding(TestSwitches::fromArguments(arguments).onboardingOverride(), settings),
            expected);
    }

    void shouldPlaceMinuteOnLocalClockOfToday()
    {
        // Clocks in Berlin jump from 02:00 to 03:00 on this day. Adding 480 elapsed minutes to
        // midnight would land on 09:00, while minute 480 has to mean 08:00 on the wall clock.
        const Day springForward(QDate(2026, 3, 29));
        const StoredState state;
        const StateView view(state, springForward.at(u"12:00"), springForward.calendar());

        QCOMPARE(view.dateAtMinute(480), springForward.at(u"08:00"));
        // Minutes may run past the end of the day: 1500 is 25 hours, which is 01:00 on the next
        // day.
        QCOMPARE(view.dateAtMinute(1500), springForward.at(u"25:00"));
    }

    void shouldFindTodaysContactListPath_data()
    {
        QTest::addColumn<StoredState>("state");
        QTest::addColumn<std::optional<QString>>("path");
        // The path doubles as the routine's id, so the routines in a row stay distinct without
        // another argument.
        const auto routine = [](const QString &path, bool enabled) {
            Routine r;
            r.id = path;
            r.enabled = enabled;
            r.action = ItemAction::linkedInList(path);
            return r;
        };
        // Each state is copied from an earlier one and extended, so a row differs from the one it
        // builds on only by what it adds.
        StoredState none = dayWith({ u"a 09:00 30"_s });
        QTest::newRow("nothing carries a list") << none << std::optional<QString>();
        StoredState fromRoutine = none;
        // The disabled routine stands first on purpose. It has to be skipped, and the placeholder
        // in the second path is replaced by today's key, 2026-03-02.
        fromRoutine.routines
            = { routine(u"/x/off-<yyyy-MM-dd>.md"_s, false), routine(u"/x/list-<yyyy-MM-dd>.md"_s, true) };
        QTest::newRow("the first enabled routine, with today's key")
            << fromRoutine << std::optional(u"/x/list-2026-03-02.md"_s);
        StoredState fromItem = fromRoutine;
        // The first item carries an action of another kind. The search has to go past it to the
        // second item and not stop at the first action it meets.
        fromItem.plan.items[0].action = ItemAction::url(u"https://example.com"_s);
        fromItem.plan.items.append(item(today, u"b 10:00 30"_s));
        fromItem.plan.items[1].action = ItemAction::linkedInList(u"/y/<yyyy-MM-dd>.md"_s);
        // The item's path wins over the enabled routine that this state still contains. Its
        // placeholder is returned as it stands, because filling in the day happens only for
        // routines.
        QTest::newRow("a plan item's, unchanged") << fromItem << std::optional(u"/y/<yyyy-MM-dd>.md"_s);
        StoredState onlyDisabled = none;
        // A disabled routine is no fallback either. With nothing else available the result is no
        // path.
        onlyDisabled.routines = { routine(u"/x/off.md"_s, false) };
        QTest::newRow("a disabled routine never") << onlyDisabled << std::optional<QString>();
    }
    void shouldFindTodaysContactListPath()
    {
        QFETCH(StoredState, state);
        QFETCH(std::optional<QString>, path);
        QCOMPARE(StateView(state, today.at(u"09:00"), today.calendar()).linkedInPath(), path);
    }
};

} // namespace tst_stateview

QTEST_GUILESS_MAIN(tst_stateview::TestStateView)
#include "tst_stateview.moc"
