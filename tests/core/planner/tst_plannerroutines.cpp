// Routines in the plan: due or not, their windows, covering appointments, sick and recovery
// variants, and keeping or placing their blocks.

#include "PlannerFixture.h"
#include "RecordMetaTypes.h"
#include "model/TitleMatcher.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace tst_plannerroutines {

using PlannerFixture::Day;

namespace {

// The id of r1's block on the default Monday: the routine's id between a prefix and the day. Rows
// on another date cannot use it.
const QString block = u"routine:r1@2026-03-02"_s;

// One routine r1, "Lesen", 30 minutes of family time between 07:00 and 08:00.
Day readingDay(QDate date = QDate(2026, 3, 2))
{
    Day day(date);
    day.routine(u"r1"_s, u"Lesen"_s, 30, u"07:00", u"08:00");
    return day;
}

// Takes the day by value, so the caller's row stays without the check-in. The id may name the
// routine or its block for the day; both forms are tried below.
Day withMust(Day day, const QString &id)
{
    day.checkIn(u"06:30", u"22:30", Energy::Normal, { id });
    return day;
}

} // namespace

class TestPlannerRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldPlaceRoutinesThatAreDue_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        const QStringList placed { u"07:00-07:30 "_s + block };

        QTest::newRow("due") << readingDay() << placed;
        {
            // A must-do wish does not bring back what is already done today, so the plan stays
            // empty although the check-in names r1.
            Day day = withMust(readingDay(), u"r1"_s);
            day.doneOn(day.key(), u"r1"_s);
            QTest::newRow("done today, even as must-do") << day << QStringList();
        }
        {
            // Disabling stops the daily block, but an explicit must-do for today overrules it,
            // whether the check-in holds the routine id or the block id.
            Day day = readingDay();
            day.input.routines[0].enabled = false;
            QTest::newRow("disabled") << day << QStringList();
            QTest::newRow("disabled must-do by id") << withMust(day, u"r1"_s) << QStringList { placed[0] + u" must"_s };
            QTest::newRow("disabled must-do by block")
                << withMust(day, block) << QStringList { placed[0] + u" must"_s };
        }
        {
            Day sunday = readingDay(QDate(2026, 3, 8));
            // Here 1 stands for Sunday, so 2 to 6 is Monday to Friday. Counted from Monday as 1,
            // the same set would mean Tuesday to Saturday, and the Monday row below would find no
            // block.
            sunday.input.routines[0].weekdays = { 2, 3, 4, 5, 6 };
            QTest::newRow("weekdays only, on a sunday") << sunday << QStringList();
            Day monday = readingDay();
            monday.input.routines[0].weekdays = { 2, 3, 4, 5, 6 };
            QTest::newRow("weekdays only, on a monday") << monday << placed;
        }
        {
            // The gap is counted in calendar days back from 2 March 2026. February has 28 days
            // that year, so the 28th is two days ago and too recent, while the 27th is three days
            // ago and makes the routine due again. A routine with no entry at all is due at once.
            Day day = readingDay();
            day.input.routines[0].everyNthDay = 3;
            QTest::newRow("every third day, never done") << day << placed;
            Day twoDaysAgo = day;
            twoDaysAgo.doneOn(u"2026-02-28"_s, u"r1"_s);
            QTest::newRow("every third day, done two days ago") << twoDaysAgo << QStringList();
            Day threeDaysAgo = day;
            threeDaysAgo.doneOn(u"2026-02-27"_s, u"r1"_s);
            threeDaysAgo.doneOn(u"2026-02-25"_s, u"r1"_s);
            QTest::newRow("every third day, done three days ago") << threeDaysAgo << placed;
        }
        {
            Day day;
            day.checkIn(u"07:00", u"23:00");
            // With this anchor the window is relative to the check-in's wake time: 0 to 60 after
            // 07:00 is 07:00 to 08:00, which gives the same block as the fixed window of
            // readingDay.
            day.routine(u"r1"_s, u"Kaffee"_s, 30, 0, 60).anchor = RoutineAnchor::AfterWake;
            QTest::newRow("after waking") << day << placed;
        }
        {
            Day day;
            day.checkIn(u"06:30", u"23:00");
            // The window counts back from sleep, so 60 to 0 before 23:00 is 22:00 to 23:00. The
            // block takes the end of it, 22:30, and not the first free slot as other routines do.
            day.routine(u"r1"_s, u"Vorlesen"_s, 30, 60, 0).anchor = RoutineAnchor::BeforeSleep;
            QTest::newRow("before sleep, as late as possible") << day << QStringList { u"22:30-23:00 "_s + block };
            // Focus counts as work, and work is over at 17:00, so nothing of the evening window is
            // left. The row above has already stored its own copy of the day, so changing it here
            // is harmless to that row.
            day.input.routines[0].category = Category::Focus;
            QTest::newRow("before sleep, but work ends at 17:00") << day << QStringList();
            // A must-do may leave both its window and the working hours: it lands at 06:30, the
            // moment of waking, instead of being dropped.
            day.input.checkIn->mustDoIDs = { u"r1"_s };
            QTest::newRow("before sleep, a must-do anywhere")
                << day << QStringList { u"06:30-07:00 "_s + block + u" must"_s };
        }
        {
            Day day = readingDay();
            // Durations are in seconds, so this is 60 minutes, as long as the whole window.
            // Breakfast fills that window; an ordinary routine is left out, while a must-do takes
            // the next free hour at 08:00.
            day.input.routines[0].duration = 3600;
            day.event(u"e1"_s, u"Frühstück"_s, u"07:00", 60, ItemSource::AppleCalendar, Category::Family);
            QTest::newRow("no room in the window") << day << QStringList { u"07:00-08:00 e1"_s };
            QTest::newRow("no room in the window, a must-do") << withMust(
                day, u"r1"_s) << QStringList { u"07:00-08:00 e1"_s, u"08:00-09:00 "_s + block + u" must"_s };
        }
        {
            Day day;
            // The routines are added as b, a, c, so an order taken from the list would show. The
            // earliest window puts c first at 06:30, and the equal windows of a and b are settled
            // by identifier.
            day.routine(u"b"_s, u"Zweites"_s, 30, u"07:00", u"08:00");
            day.routine(u"a"_s, u"Erstes"_s, 30, u"07:00", u"08:00");
            day.routine(u"c"_s, u"Früher"_s, 30, u"06:30", u"08:00");
            QTest::newRow("by window start, then identifier")
                << day
                << QStringList { u"06:30-07:00 routine:c@2026-03-02"_s, u"07:00-07:30 routine:a@2026-03-02"_s,
                       u"07:30-08:00 routine:b@2026-03-02"_s };
        }
    }
    void shouldPlaceRoutinesThatAreDue()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        // These days have no earlier plan to differ from, so a routine that is left out must not
        // be reported as a change either.
        QVERIFY(plan.changes.isEmpty());
    }

    void shouldSkipRoutineThatAppointmentCovers_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        // The base for the rows below: one hour of sport between 17:00 and 20:00. Each row copies
        // it and adds a single appointment, so the appointment alone decides whether the block
        // appears.
        Day day;
        day.routine(u"r1"_s, u"Sport"_s, 60, u"17:00", u"20:00", Category::Body);
        Day gym = day;
        gym.event(u"e1"_s, u"Gym"_s, u"18:00", 60, ItemSource::AppleCalendar, Category::Body);
        QTest::newRow("synonym in the window") << gym << QStringList { u"18:00-19:00 e1"_s };
        // When the gym visit stands in for the routine it also takes over the must-do mark,
        // otherwise the user's wish would be lost with the block.
        QTest::newRow("synonym in the window, a must-do")
            << withMust(gym, u"r1"_s) << QStringList { u"18:00-19:00 e1 must"_s };
        // At 21:00 the gym lies after the window's end, so the title alone is not enough and the
        // sport block is placed.
        Day late = day;
        late.event(u"e1"_s, u"Gym"_s, u"21:00", 60, ItemSource::AppleCalendar, Category::Body);
        QTest::newRow("synonym outside the window")
            << late << QStringList { u"17:00-18:00 routine:r1@2026-03-02"_s, u"21:00-22:00 e1"_s };
        // The appointment runs from 19:30 to 20:30 and so leaves the window by half an hour;
        // touching the window is enough, it need not lie inside.
        Day same = day;
        same.event(u"e1"_s, u"Sport im Park"_s, u"19:30", 60, ItemSource::AppleCalendar, Category::Body);
        QTest::newRow("matching title overlapping the window") << same << QStringList { u"19:30-20:30 e1"_s };
        // The title says nothing about sport and 06:45 is far from the window. The source key
        // links the appointment to the routine directly, so neither title nor time is asked.
        Day keyed = day;
        keyed.event(u"e1"_s, u"Verein"_s, u"06:45", 15, ItemSource::Yarvo)
            .sourceKeys.append(u"routine:r1@2026-03-02"_s);
        QTest::newRow("source key at any time") << keyed << QStringList { u"06:45-07:00 e1"_s };
        // The key of r10 begins with the key of r1, so a comparison by prefix would wrongly drop
        // the sport block.
        Day otherRoutine = day;
        otherRoutine.event(u"e1"_s, u"Verein"_s, u"06:45", 15, ItemSource::Yarvo).sourceKeys.append(u"routine:r10"_s);
        QTest::newRow("key of another routine")
            << otherRoutine << QStringList { u"06:45-07:00 e1"_s, u"17:00-18:00 routine:r1@2026-03-02"_s };
    }
    void shouldSkipRoutineThatAppointmentCovers()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()), timeline);
    }

    // An appointment in the window covers the routine exactly when the titles match or are
    // synonyms by the title rules; among many unrelated appointments as when alone.
    void shouldCoverRoutineByTitleRules_data()
    {
        QTest::addColumn<QString>("routineTitle");
        QTest::addColumn<QString>("eventTitle");
        // Pairs of a routine title and an appointment title, covering synonyms, compounds, case,
        // accents, very short words and a script with combining vowel signs. No expected result is
        // listed, since the test asks the matcher for it.
        const QList<std::pair<QString, QString>> pairs {
            { u"Sport"_s, u"Gym"_s },
            { u"Sport"_s, u"Training"_s },
            { u"Sport"_s, u"Training mit Team"_s },
            { u"Training"_s, u"Workout"_s },
            { u"Spaziergang"_s, u"Walk"_s },
            { u"Mittagessen"_s, u"Mittag mit Anna"_s },
            { u"Yoga"_s, u"Yogakurs"_s },
            { u"Yoga"_s, u"Yoga im Park"_s },
            { u"Yoga im Park"_s, u"Yoga"_s },
            { u"Lesen"_s, u"LESEN"_s },
            { u"Café"_s, u"cafe"_s },
            { u"Go"_s, u"go"_s },
            { u"Go"_s, u"Go Kart"_s },
            { u"A"_s, u"a"_s },
            { u"Tee"_s, u"Tee trinken"_s },
            { u"Tee trinken"_s, u"Kräutertee trinken"_s },
            { u"कि"_s, u"कि"_s },
            { u"किताब"_s, u"किताब पढ़ना"_s },
            { u"Lesen"_s, u"Rechnung"_s },
        };
        for (const auto &[routine, event] : pairs)
            QTest::addRow("%s / %s", qPrintable(routine), qPrintable(event)) << routine << event;
    }
    void shouldCoverRoutineByTitleRules()
    {
        QFETCH(QString, routineTitle);
        QFETCH(QString, eventTitle);
        // The expectation comes from the same matcher, so the test shows that the planner agrees
        // with it, and not that a given pair ought to match. A change to the title rules needs no
        // change here.
        const bool related
            = TitleMatcher::match(routineTitle, eventTitle) || TitleMatcher::synonymous(routineTitle, eventTitle);
        for (const int crowd : { 0, 300 }) {
            Day day;
            day.routine(u"r1"_s, routineTitle, 30, u"17:00", u"20:00");
            // The crowd runs from 16:30 to 17:30 and so reaches into the window, which makes each
            // of these appointments a candidate. Their titles have to stay unrelated to the
            // routine titles above, or the rows without a match would lose their block.
            for (int i = 0; i < crowd; ++i)
                day.event(u"x%1"_s.arg(i), u"Termin %1"_s.arg(i), u"16:30", 60, ItemSource::Google);
            day.event(u"e1"_s, eventTitle, u"18:00", 60, ItemSource::AppleCalendar);
            const DayPlan plan = day.plan();
            const bool placed = std::any_of(
                plan.items.cbegin(), plan.items.cend(), [](const PlanItem &item) { return item.id == block; });
            // Even with the crowd until 17:30 and the appointment from 18:00 to 19:00, half an
            // hour is free at 17:30. A missing block therefore means that the routine was covered,
            // not that it found no room.
            QCOMPARE(placed, !related);
        }
    }

    void shouldChangeRoutinesOnSickDay_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("sickSkipped");
        Day day;
        day.input.settings.workdays = {}; // keeps the rests of a sick workday out of the way
        // Yoga is added without Category::Body and is still treated as exercise. The first step is
        // set so that the test can see it disappear from the rest that takes yoga's place.
        day.routine(u"r1"_s, u"Yoga"_s, 30, u"07:00", u"08:00").firstStep = u"Matte holen"_s;
        day.routine(u"r2"_s, u"Planung"_s, 30, u"08:00", u"09:00", Category::Focus);
        Day light = day;
        // The rest takes yoga's slot under the block's id with "rest:" in front, so it cannot be
        // mistaken for the routine's own block.
        light.sick(SickSeverity::Light);
        QTest::newRow("light: exercise rests, work stays")
            << light
            << QStringList { u"07:00-07:30 rest:routine:r1@2026-03-02"_s, u"08:00-08:30 routine:r2@2026-03-02"_s }
            << QStringList { u"Yoga"_s };
        // Heavy sickness also drops focus work. Skipped titles are listed in the order of the
        // routines, yoga before planning.
        Day heavy = day;
        heavy.sick(SickSeverity::Heavy);
        QTest::newRow("heavy: work is left out") << heavy << QStringList { u"07:00-07:30 rest:routine:r1@2026-03-02"_s }
                                                 << QStringList { u"Yoga"_s, u"Planung"_s };
        // Both routines are must-dos now. Planning is kept and marked, but yoga still turns into a
        // rest, without the must-do mark, and is still listed as skipped.
        Day heavyMust = withMust(heavy, u"r2"_s);
        heavyMust.input.checkIn->mustDoIDs.append(u"r1"_s);
        QTest::newRow("heavy: a must-do stays, an exercise must-do rests")
            << heavyMust
            << QStringList { u"07:00-07:30 rest:routine:r1@2026-03-02"_s, u"08:00-08:30 routine:r2@2026-03-02 must"_s }
            << QStringList { u"Yoga"_s };
    }
    void shouldChangeRoutinesOnSickDay()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, sickSkipped);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(plan.sickSkipped, sickSkipped);
        // The rest starts at 07:00 and nothing in these rows is earlier, so it is the first item.
        // It names itself as its only source key, which leaves it without a tie to the yoga
        // routine's own block.
        const PlanItem &rest = plan.items.front();
        QCOMPARE(rest.title, u"Ausruhen"_s);
        QCOMPARE(rest.category, Category::Pause);
        QCOMPARE(rest.firstStep, std::nullopt);
        QCOMPARE(rest.sourceKeys, QStringList { rest.id });
    }

    void shouldNotBringBackRestUserAlreadyMarked()
    {
        // Given the rest that replaced yoga on a sick day, marked done by the user.
        Day day;
        day.sick(SickSeverity::Light);
        day.input.settings.workdays = {};
        day.routine(u"r1"_s, u"Yoga"_s, 30, u"07:00", u"08:00");
        // The first plan has to see the sickness and the routine, because it makes the rest that
        // is marked next. At 07:10 that rest is already running, and yoga would be replaced again
        // if the mark were not respected.
        day.replanAt(u"07:10");
        day.mark(u"rest:routine:r1@2026-03-02"_s, ItemStatus::Done);
        // When replanned, then it stays done and no open copy of it appears.
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()),
            QStringList { u"07:00-07:30 rest:routine:r1@2026-03-02 done"_s });
        QCOMPARE(plan.sickSkipped, QStringList { u"Yoga"_s });
    }

    void shouldLightenExerciseOnRecoveryDay()
    {
        // Given exercise routines of 45, 20, 15, 5 and 1 minutes and a reading routine.
        Day day;
        day.recoveredToday();
        int n = 0;
        // The ids r1 to r5 follow this order and the windows are equal, so the blocks line up from
        // 07:00 in the same order.
        for (const int minutes : { 45, 20, 15, 5, 1 })
            day.routine(u"r"_s + QString::number(++n), u"Joggen"_s, minutes, u"07:00", u"12:00", Category::Body);
        day.routine(u"r6"_s, u"Lesen"_s, 30, u"07:00", u"12:00");
        const auto english = [](const QString &key, const QString &german) {
            return key == u"health.lightSuffix"_s ? u"light"_s : german;
        };
        // When planned, then exercise keeps half its length on the grid, at least five minutes.
        const DayPlan plan = day.plan(english);
        // Half of 45 is 22.5 and becomes 25; 20 becomes 10; 15 gives 7.5 and becomes 10; 5 and 1
        // both end at the minimum of 5. Reading is no exercise and keeps its 30 minutes.
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()),
            (QStringList { u"07:00-07:25 routine:r1@2026-03-02"_s, u"07:25-07:35 routine:r2@2026-03-02"_s,
                u"07:35-07:45 routine:r3@2026-03-02"_s, u"07:45-07:50 routine:r4@2026-03-02"_s,
                u"07:50-07:55 routine:r5@2026-03-02"_s, u"07:55-08:25 routine:r6@2026-03-02"_s }));
        QCOMPARE(plan.items[0].title, u"Joggen · light"_s);
        QCOMPARE(plan.items[5].title, u"Lesen"_s);
        // Without a translator the suffix falls back to the German word.
        QCOMPARE(day.plan().items[0].title, u"Joggen · leicht"_s);
    }

    void shouldKeepPreviousBlockWhileValid_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("windowStart");
        QTest::addColumn<QString>("replanAt");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("changes");
        // First pass: a 30-minute block at 07:00 in the window 07:00 to 09:00, breakfast from 07:30.
        QTest::newRow("window moved") << 30 << u"10:00"_s << u"06:45"_s
                                      << QStringList { u"07:00-07:30 "_s + block, u"07:30-08:00 e1"_s }
                                      << QStringList();
        // From 07:00, 45 minutes would run into breakfast at 07:30. The block has not begun at
        // 06:45, so it is placed anew behind breakfast at 08:00.
        QTest::newRow("longer, not started")
            << 45 << u"07:00"_s << u"06:45"_s << QStringList { u"07:30-08:00 e1"_s, u"08:00-08:45 "_s + block }
            << QStringList { u"moved Lesen 07:00>08:00>routine"_s };
        // At 07:10 the block is under way, so it keeps its start and its old 30 minutes in spite
        // of the longer routine.
        QTest::newRow("longer, already started")
            << 45 << u"07:00"_s << u"07:10"_s << QStringList { u"07:00-07:30 "_s + block, u"07:30-08:00 e1"_s }
            << QStringList();
    }
    void shouldKeepPreviousBlockWhileValid()
    {
        QFETCH(int, minutes);
        QFETCH(QString, windowStart);
        QFETCH(QString, replanAt);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, changes);
        Day day;
        day.routine(u"r1"_s, u"Lesen"_s, 30, u"07:00", u"09:00");
        day.event(u"e1"_s, u"Frühstück"_s, u"07:30", 30, ItemSource::AppleCalendar, Category::Family);
        // The earlier plan is made here from the 30-minute routine. The edits below have to follow
        // it, or both plans would see the same routine and there would be nothing to keep.
        day.replanAt(replanAt);
        day.input.routines[0].duration = minutes * 60.0;
        day.input.routines[0].windowStart = PlannerFixture::minuteOf(windowStart);
        day.input.routines[0].windowEnd = PlannerFixture::minuteOf(windowStart) + 120;
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(PlannerFixture::changes(plan), changes);
    }

    void shouldFillBlockFromRoutine()
    {
        // Given a routine that opens the day's contact list.
        Day day;
        // The reference is used up before r2 is added, since a growing list could move its
        // elements and leave the reference dangling.
        Routine &routine = day.routine(u"r1"_s, u"Kontakte"_s, 30, u"09:00", u"10:00", Category::Sales);
        routine.firstStep = u"Liste öffnen"_s;
        routine.action = ItemAction::linkedInList(u"/home/anna/Kontakte/<yyyy-MM-dd>.md"_s);
        day.routine(u"r2"_s, u"Link"_s, 30, u"10:00", u"11:00").action
            = ItemAction::url(u"https://example.org/<yyyy-MM-dd>"_s);
        // When planned, then the block carries the routine's fields and the day in the path.
        const DayPlan plan = day.plan();
        const PlanItem &item = plan.items[0];
        QCOMPARE(item.id, block);
        QCOMPARE(item.title, u"Kontakte"_s);
        QCOMPARE(item.category, Category::Sales);
        QCOMPARE(item.duration, 1800.0);
        QCOMPARE(item.source, ItemSource::Routine);
        QCOMPARE(item.sourceKeys, QStringList { block });
        QCOMPARE(item.firstStep, std::optional<QString>(u"Liste öffnen"_s));
        // The date placeholder is filled in for the path of a list, while the last check shows
        // that a web address keeps the same placeholder as written.
        QCOMPARE(item.action, std::optional(ItemAction::linkedInList(u"/home/anna/Kontakte/2026-03-02.md"_s)));
        QVERIFY(!item.isFixed && !item.isMustDo && item.postponeCount == 0 && !item.details && !item.notes);
        QCOMPARE(plan.items[1].action, std::optional(ItemAction::url(u"https://example.org/<yyyy-MM-dd>"_s)));
    }
};

} // namespace tst_plannerroutines

QTEST_GUILESS_MAIN(tst_plannerroutines::TestPlannerRoutines)
#include "tst_plannerroutines.moc"
