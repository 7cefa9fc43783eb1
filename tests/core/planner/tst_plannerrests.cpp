// The quarter-hour rests of a sick workday.

#include "PlannerFixture.h"
#include "RecordMetaTypes.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
namespace tst_plannerrests {

using PlannerFixture::Day;

namespace {

// A sick Monday with work from 09:00; sick, it ends at 13:50 instead of 17:00.
Day sickMonday()
{
    Day day;
    day.sick(SickSeverity::Light);
    day.input.settings.workStart = 540;
    return day;
}

// Builds the rest block a plan should hold, with its own id as sole source key. The date inside
// the id is fixed, so this helper suits days on 2 March 2026 only. Start and minutes are free, so
// a row can also make up a previous rest that no longer fits.
PlanItem rest(const Day &day, int number, QStringView start, int minutes, ItemStatus status = ItemStatus::Open)
{
    PlanItem item
        = DayFixture::block(day, u"rest:%1@2026-03-02"_s.arg(number), start, minutes, status, false, Category::Pause);
    item.title = u"Pause – hinlegen, trinken"_s;
    item.source = ItemSource::Routine;
    item.sourceKeys = { item.id };
    return item;
}

} // namespace

class TestPlannerRests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldPlaceRestsOnSickWorkday_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("changes");

        // Work from 09:00 puts the rests at 10:00, 11:15 and 12:30. The next step, 13:45, would
        // run to 14:00 and so past the sick day's end at 13:50.
        QTest::newRow("every 75 minutes after the first hour")
            << sickMonday()
            << QStringList { u"10:00-10:15 rest:1@2026-03-02"_s, u"11:15-11:30 rest:2@2026-03-02"_s,
                   u"12:30-12:45 rest:3@2026-03-02"_s }
            << QStringList();
        {
            // Rest 1 slides behind the ten-minute appointment to 10:10. Rest 2, due at 11:15,
            // finds the call running until 12:00 and is dropped. The numbers belong to the steps
            // and not to the placed rests, so the last one is still rest 3.
            Day day = sickMonday();
            day.event(u"e1"_s, u"Arzt"_s, u"10:00", 10);
            day.event(u"e2"_s, u"Telefonat"_s, u"11:00", 60);
            QTest::newRow("first free quarter hour, or none")
                << day
                << QStringList { u"10:00-10:10 e1"_s, u"10:10-10:25 rest:1@2026-03-02"_s, u"11:00-12:00 e2"_s,
                       u"12:30-12:45 rest:3@2026-03-02"_s }
                << QStringList();
        }
        {
            // The call pushes rest 2 to 11:30 in the first plan, so it must exist before replanAt
            // and vanish after it. At 10:40 the quarter hour at 11:15 is free again, yet the rest
            // stays at 11:30.
            Day day = sickMonday();
            day.event(u"e1"_s, u"Telefonat"_s, u"11:15", 15);
            day.replanAt(u"10:40");
            day.input.fixedEvents.clear();
            QTest::newRow("replan keeps a rest ahead and drops one whose window passed")
                << day << QStringList { u"11:30-11:45 rest:2@2026-03-02"_s, u"12:30-12:45 rest:3@2026-03-02"_s }
                << QStringList { u"removed Pause – hinlegen, trinken 10:00"_s, u"removed Telefonat 11:15"_s };
        }
        {
            // Same clock as in the row above, where the open rest of 10:00 disappeared; here the
            // Done status alone keeps it.
            Day day = sickMonday();
            day.replanAt(u"10:40");
            day.mark(u"rest:1@2026-03-02"_s, ItemStatus::Done);
            QTest::newRow("a done rest stays done")
                << day
                << QStringList { u"10:00-10:15 rest:1@2026-03-02 done"_s, u"11:15-11:30 rest:2@2026-03-02"_s,
                       u"12:30-12:45 rest:3@2026-03-02"_s }
                << QStringList();
        }
        {
            Day day = sickMonday();
            // The earlier rest lasts 20 minutes instead of 15, so its start is not reused. It
            // shares the id of rest 1 and is therefore reported as moved, while rests 2 and 3
            // count as added.
            day.input.previous = DayPlan { day.key(), { rest(day, 1, u"10:05", 20) }, {}, {}, {}, {} };
            QTest::newRow("a previous rest of another length is placed afresh")
                << day
                << QStringList { u"10:00-10:15 rest:1@2026-03-02"_s, u"11:15-11:30 rest:2@2026-03-02"_s,
                       u"12:30-12:45 rest:3@2026-03-02"_s }
                << QStringList { u"moved Pause – hinlegen, trinken 10:05>10:00>day"_s,
                       u"added Pause – hinlegen, trinken 11:15"_s, u"added Pause – hinlegen, trinken 12:30"_s };
        }
        {
            Day day = sickMonday();
            day.input.settings.workdays = {};
            QTest::newRow("sick, but not a workday") << day << QStringList() << QStringList();
        }
        {
            // The health state is reset but the previous plan still holds rest 2, which must go
            // and be named as removed.
            Day day = sickMonday();
            day.input.health = HealthState();
            day.input.previous = DayPlan { day.key(), { rest(day, 2, u"11:15", 15) }, {}, {}, {}, {} };
            QTest::newRow("healthy again: earlier rests are not carried")
                << day << QStringList() << QStringList { u"removed Pause – hinlegen, trinken 11:15"_s };
        }
    }
    void shouldPlaceRestsOnSickWorkday()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, changes);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(PlannerFixture::changes(plan), changes);
    }

    void shouldBuildRestItem()
    {
        // Translates the one key under test and hands back the German text for others, so the last
        // check, planned without a translator, shows the built-in title.
        const auto english = [](const QString &key, const QString &german) {
            return key == u"health.rest"_s ? u"Break – lie down, drink"_s : german;
        };
        const DayPlan plan = sickMonday().plan(english);
        PlanItem expected = rest(sickMonday(), 1, u"10:00", 15);
        expected.title = u"Break – lie down, drink"_s;
        QCOMPARE(plan.items.front(), expected);
        QCOMPARE(sickMonday().plan().items.front().title, u"Pause – hinlegen, trinken"_s);
    }

    // Hand-edited minute values far outside any day plan as if they stood at the edge of the
    // meaningful range (a day either side): the rests stop there instead of stepping on for
    // millions of rounds, and no sum of minutes overflows.
    void shouldPlanHostileMinutesLikeTheirBound_data()
    {
        QTest::addColumn<Day>("hostile");
        QTest::addColumn<Day>("bounded");
        constexpr int huge = std::numeric_limits<int>::max();
        constexpr int tiny = std::numeric_limits<int>::min();
        const auto withWork = [](int start, int end) {
            Day day = sickMonday();
            day.input.settings.workStart = start;
            day.input.settings.workEnd = end;
            return day;
        };
        // 2880 minutes is the end of the following day and -1440 the start of the day before; each
        // row pairs an extreme value with the bound it must be planned like.
        QTest::newRow("work end near 2^31") << withWork(540, huge) << withWork(540, 2880);
        QTest::newRow("work start far before") << withWork(tiny, 1020) << withWork(-1440, 1020);
        const auto withNight = [](int wake, int sleep, int windowStart, int windowEnd) {
            Day day = sickMonday();
            day.input.settings.wakeDefault = wake;
            day.input.settings.sleepDefault = sleep;
            // The window of a before-sleep routine counts back from bedtime, so the smallest int
            // would be subtracted from the largest one if neither were limited first.
            day.routine(u"r1"_s, u"Lesen"_s, 30, windowStart, windowEnd).anchor = RoutineAnchor::BeforeSleep;
            return day;
        };
        QTest::newRow("routine window before sleep")
            << withNight(390, huge, tiny, huge) << withNight(390, 2880, -1440, 2880);
        QTest::newRow("wake and sleep") << withNight(tiny, tiny, 60, 0) << withNight(-1440, -1440, 60, 0);
        Day checkedIn = sickMonday();
        // The check-in is made with a plain bedtime and then overwritten, so the extreme value
        // arrives by the check-in and not by the settings.
        checkedIn.checkIn(u"06:30", u"22:30").sleepAt = huge;
        Day checkedInBound = sickMonday();
        checkedInBound.checkIn(u"06:30", u"22:30").sleepAt = 2880;
        QTest::newRow("check-in sleep") << checkedIn << checkedInBound;
    }
    void shouldPlanHostileMinutesLikeTheirBound()
    {
        QFETCH(Day, hostile);
        QFETCH(Day, bounded);
        const DayPlan plan = hostile.plan();
        QCOMPARE(plan, bounded.plan());
        // Equal plans could still both be far too long, so the size is checked on its own. From
        // 09:00 to minute 2880 are 2340 minutes, which at 75 minutes a step gives about 31 rests
        // at most.
        QVERIFY(plan.items.size() < 100);
    }
};

} // namespace tst_plannerrests

QTEST_GUILESS_MAIN(tst_plannerrests::TestPlannerRests)
#include "tst_plannerrests.moc"
