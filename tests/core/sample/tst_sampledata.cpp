/*
 * Checks the made-up states that SampleData produces: a base day, a dense day, a sick day and
 * weeks of progress. Each builder takes an existing StoredState and a reference moment; the tests
 * then look at the returned state, or at a sample that pairs the state with its own current time.
 * The dates, the Berlin calendar and the numbered identifiers are fixed, so results can be
 * compared exactly. Many checks use list positions, so the order in which the builders add tasks,
 * goals and reminders matters.
 */
#include "model/DayKey.h"
#include "sample/SampleData.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_sampledata {

namespace {

const Calendar berlin { QTimeZone("Europe/Berlin") };

QDateTime dayStartOf(QDate day)
{
    return berlin.startOfDay(day);
}

// Numbered identifiers instead of random ones, so results can be compared.
SampleData::NewUuid counter()
{
    // The count lives inside the lambda, which is why it is mutable. Each call of counter starts
    // again at 1, so two builds that ask for identifiers in the same order get the same ones. The
    // number is padded to 12 digits to fill the last group of the UUID.
    return
        [n = 0]() mutable { return QUuid::fromString(u"00000000-0000-0000-0000-%1"_s.arg(++n, 12, 10, QChar(u'0'))); };
}

// The id must be present in the list. The result refers into that list, so the list has to outlive
// it.
const PlanItem &itemWith(const QList<PlanItem> &items, const QString &id)
{
    return *std::find_if(items.cbegin(), items.cend(), [&](const PlanItem &i) { return i.id == id; });
}

// Treats items as half-open intervals: one that ends at 10:00 and one that starts at 10:00 do not
// overlap. Durations are in seconds.
bool overlap(const PlanItem &a, const PlanItem &b)
{
    return a.start < b.start.addSecs(qint64(b.duration)) && b.start < a.start.addSecs(qint64(a.duration));
}

} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldLayOutTheBaseDayAsAt1040()
    {
        // given
        const QDateTime dayStart = dayStartOf(QDate(2026, 3, 7));
        StoredState before;
        // One default routine serves as a marker: baseDay must carry it through, which the last
        // check confirms.
        before.routines = { Routine {} };
        // when
        const auto sample = SampleData::baseDay(before, dayStart, 640, true, berlin, counter());
        // then
        const DayPlan &plan = sample.state.plan;
        // The argument 640 counts minutes since the start of the day, and 640 = 10 * 60 + 40 gives
        // 10:40.
        QCOMPARE(sample.now, dayStart.addSecs(640 * 60));
        QCOMPARE(plan.day, u"2026-03-07"_s);
        QCOMPARE(plan.items.size(), 12);
        QCOMPARE(plan.items.first().id, u"dehnen"_s);
        QCOMPARE(plan.items.last().id, u"journal"_s);
        // The loop relies on the plan starting with its three finished items.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(plan.items[i].status, ItemStatus::Done);
        const PlanItem &current = itemWith(plan.items, u"vertrieb"_s);
        // The start belongs to the item and the end does not, so at a boundary just the following
        // item would count as current.
        QVERIFY(current.start <= sample.now && sample.now < current.start.addSecs(qint64(current.duration)));
        QVERIFY(itemWith(plan.items, u"content"_s).isFixed);
        QVERIFY(itemWith(plan.items, u"gym"_s).isFixed);
        QVERIFY(itemWith(plan.items, u"deep"_s).isMustDo);
        QCOMPARE(itemWith(plan.items, u"quesk"_s).duration, 5400.0);
        const auto details = itemWith(plan.items, u"content"_s).details;
        QVERIFY(details);
        QCOMPARE(details->calendarName, std::optional(u"Arbeit"_s));
        QCOMPARE(details->location, std::optional(u"Google Meet"_s));
        QVERIFY(details->notes->startsWith(u"Mit Jorin: Ideen für die Reels im Januar.\nhttps://"_s));
        // The meeting link is only part of the notes; the separate url field stays empty.
        QCOMPARE(details->url, std::nullopt);
        QCOMPARE(itemWith(plan.items, u"linkedin"_s).action->kind, ItemAction::Kind::LinkedInList);
        QCOMPARE(plan.changes.size(), 3);
        QCOMPARE(plan.changes[0].at, dayStart.addSecs(9 * 3600 + 12 * 60));
        // The last check is at 10:38, two minutes before the sample's current time, and the same
        // moment is reported as the last planner run.
        QCOMPARE(plan.checkedAt, std::optional(dayStart.addSecs(10 * 3600 + 38 * 60)));
        QCOMPARE(sample.lastPlannerRun, plan.checkedAt);
        QCOMPARE(sample.state.openTasks.size(), 7);
        // The deadline is exactly one day before the start of this day, so the sample contains a
        // task that is already overdue.
        QCOMPARE(sample.state.openTasks[3].deadline, std::optional(dayStart.addSecs(-86'400)));
        QCOMPARE(sample.state.openTasks[0].deadline, std::nullopt);
        QCOMPARE(sample.state.goals.size(), 3);
        QCOMPARE(plan.deferred.size(), 1);
        QCOMPARE(plan.deferred.first().id, u"o5"_s);
        // and what it does not touch stays
        QCOMPARE(sample.state.routines, before.routines);
    }

    void shouldLeaveTheOutreachListOutWhenAsked()
    {
        const QDateTime dayStart = dayStartOf(QDate(2026, 3, 7));
        const auto with = SampleData::baseDay({}, dayStart, 640, true, berlin, counter());
        auto without = SampleData::baseDay({}, dayStart, 640, false, berlin, counter());
        QCOMPARE(itemWith(without.state.plan.items, u"linkedin"_s).action, std::nullopt);
        // Copies the one expected difference over, so that the full comparison afterwards proves
        // nothing else depends on the flag. This works only because both builds number their
        // identifiers from 1.
        for (PlanItem &i : without.state.plan.items)
            if (i.id == "linkedin"_L1)
                i.action = itemWith(with.state.plan.items, u"linkedin"_s).action;
        QCOMPARE(without.state, with.state);
    }

    void shouldDeferTheVideoWithAtLeastOnePostponement_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        // A deferred task has been postponed at least once, so the count is the larger of the
        // limit and 1.
        QTest::newRow("limit 0") << 0 << 1;
        QTest::newRow("limit 1") << 1 << 1;
        QTest::newRow("limit 3") << 3 << 3;
    }
    void shouldDeferTheVideoWithAtLeastOnePostponement()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        StoredState state;
        state.settings.postponeLimit = limit;
        const auto sample = SampleData::baseDay(state, dayStartOf(QDate(2026, 3, 7)), 640, true, berlin, counter());
        QCOMPARE(sample.state.plan.deferred.first().postponeCount, count);
    }

    void shouldDateTheGoalsOnTheirNextDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("fit");
        QTest::addColumn<QDate>("quesk");
        QTest::newRow("spring") << QDate(2026, 3, 7) << QDate(2026, 6, 21) << QDate(2027, 2, 26);
        // The goal date is strictly after today: on 21 June itself it moves on to 21 June of the
        // next year. The row below shows the same for 26 February.
        QTest::newRow("on 21 June") << QDate(2026, 6, 21) << QDate(2027, 6, 21) << QDate(2027, 2, 26);
        QTest::newRow("on 26 February") << QDate(2026, 2, 26) << QDate(2026, 6, 21) << QDate(2027, 2, 26);
    }
    void shouldDateTheGoalsOnTheirNextDay()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, fit);
        QFETCH(QDate, quesk);
        const auto goals = SampleData::baseDay({}, dayStartOf(today), 640, true, berlin, counter()).state.goals;
        // The expected value is the start of the day in Berlin. In June that lies in summer time,
        // so adding whole 24-hour days to a start in March would be an hour off.
        QCOMPARE(goals[0].deadline, std::optional(dayStartOf(fit)));
        QCOMPARE(goals[1].deadline, std::optional(dayStartOf(quesk)));
        QCOMPARE(goals[2].deadline, std::nullopt);
        QCOMPARE(goals[0].start, std::nullopt);
    }

    void shouldAttachFilesNotesAndRemindersToTheBaseDay()
    {
        // given a PDF that was written and a picture that could not be
        const QDateTime dayStart = dayStartOf(QDate(2026, 3, 7));
        // Both paths are optional, and an absent one stands for a file that could not be written.
        const SampleData::SampleFiles files { u"/run/user/1000/kolvexa/attachments/$100M Offers.pdf"_s, std::nullopt };
        // when
        const StoredState state = SampleData::withAttachmentsAndReminders({}, dayStart, files, counter());
        // then
        const ItemExtras vertrieb = state.extras.value(u"vertrieb"_s);
        // One attachment is the PDF, named after the last part of its path. The other points to a
        // path that is expected whether or not files were written.
        QCOMPARE(vertrieb.attachments.size(), 2);
        QCOMPARE(vertrieb.attachments[0].name, u"$100M Offers.pdf"_s);
        QCOMPARE(vertrieb.attachments[1].location, u"/nicht/mehr/da/Vertrieb-Notizen.key"_s);
        QCOMPARE(vertrieb.updatedAt, dayStart.addSecs(8 * 3600));
        QVERIFY(state.extras.value(u"content"_s).attachments.isEmpty());
        QVERIFY(state.extras.value(u"content"_s).note);
        // Extras of plan items are stored under the plain item id, those of reminders under the id
        // with a reminder: prefix.
        const ItemExtras tyres = state.extras.value(u"reminder:reifen"_s);
        // With no picture available, the link is the only attachment.
        QCOMPARE(tyres.attachments.size(), 1);
        QCOMPARE(tyres.attachments[0].kind, Attachment::Kind::Link);
        QCOMPARE(tyres.attachments[0].name, u"Werkstatt-Termin buchen"_s);
        // A reminder without extras gets no entry at all, not an empty one.
        QVERIFY(!state.extras.contains(u"reminder:paket"_s));
        QCOMPARE(state.reminders.size(), 2);
        QCOMPARE(state.reminders[0].repeats, ReminderRepeat::Monthly);
        // Twice a year is expressed as a monthly repeat with an interval of six.
        QCOMPARE(state.reminders[0].everyMonths, 6);
        QCOMPARE(state.reminders[1].due, dayStart.addSecs(13 * 3600 + 30 * 60));
    }

    void shouldPutThePictureBeforeTheLink()
    {
        const SampleData::SampleFiles files { std::nullopt, u"/tmp/x/ABC.png"_s };
        const StoredState state
            = SampleData::withAttachmentsAndReminders({}, dayStartOf(QDate(2026, 3, 7)), files, counter());
        const auto attachments = state.extras.value(u"reminder:reifen"_s).attachments;
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments[0].kind, Attachment::Kind::Image);
        // The shown name is fixed and does not follow the file, which is called ABC.png here.
        QCOMPARE(attachments[0].name, u"reifengroesse.png"_s);
        QCOMPARE(attachments[1].kind, Attachment::Kind::Link);
        // Without the PDF path its attachment is left out, so one of the two remains.
        QCOMPARE(state.extras.value(u"vertrieb"_s).attachments.size(), 1);
    }

    void shouldCrowdTheDenseDay_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("now");
        QTest::addColumn<ItemStatus>("morning");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("reminders");
        QTest::newRow("on time") << false << u"07:40"_s << ItemStatus::Open << 5 << 0;
        // The late variant moves the current time to 11:10, marks the first two items as done, and
        // has two more tasks and one reminder. The number of plan items is 14 in both.
        QTest::newRow("late") << true << u"11:10"_s << ItemStatus::Done << 7 << 1;
    }
    void shouldCrowdTheDenseDay()
    {
        QFETCH(bool, late);
        QFETCH(QString, now);
        QFETCH(ItemStatus, morning);
        QFETCH(int, tasks);
        QFETCH(int, reminders);
        const QDateTime dayStart = dayStartOf(QDate(2026, 3, 7));
        const auto sample = SampleData::denseDay({}, dayStart, late, berlin);
        const DayPlan &plan = sample.state.plan;
        QCOMPARE(sample.now, SampleData::at(dayStart, now));
        QCOMPARE(plan.items.size(), 14);
        // An item made from a routine carries the day key in its id, and that same id is its only
        // source key.
        const QString dehnen = u"routine:dehnen@2026-03-07"_s;
        QCOMPARE(plan.items[0].id, dehnen);
        QCOMPARE(plan.items[0].sourceKeys, QStringList { dehnen });
        QCOMPARE(plan.items[0].status, morning);
        QCOMPARE(plan.items[1].status, morning);
        QCOMPARE(sample.state.openTasks.size(), tasks);
        QCOMPARE(sample.state.reminders.size(), reminders);
        QCOMPARE(sample.state.checkIn->mustDoIDs, QStringList { u"deep"_s });
        // Waking and sleeping times are minutes since midnight: 390 is 06:30 and 1350 is 22:30.
        QCOMPARE(sample.state.checkIn->wokeAt, 390);
        QCOMPARE(sample.state.checkIn->sleepAt, 1350);
        QCOMPARE(sample.lastPlannerRun, plan.checkedAt);
        // the overlaps are left as they are
        const auto &items = plan.items;
        QVERIFY(overlap(itemWith(items, u"deep"_s), itemWith(items, u"team"_s)));
        QVERIFY(overlap(itemWith(items, u"deep"_s), itemWith(items, u"routine:vertrieb@2026-03-07"_s)));
        QVERIFY(overlap(itemWith(items, u"quesk"_s), itemWith(items, u"content"_s)));
        QVERIFY(overlap(itemWith(items, u"linkedin"_s), itemWith(items, u"steuer"_s)));
        QVERIFY(overlap(itemWith(items, u"hallweg"_s), itemWith(items, u"hallweg-call"_s)));
        // An item from the calendar names its origin in the source key, while its own id has no
        // prefix.
        QCOMPARE(itemWith(items, u"hallweg-call"_s).sourceKeys, QStringList { u"appleCalendar:hallweg-call"_s });
        QCOMPARE(sample.state.fixedEvents.size(), 5);
    }

    void shouldMakeTheUserSickSinceYesterday_data()
    {
        QTest::addColumn<SickSeverity>("severity");
        QTest::addColumn<bool>("canWork");
        QTest::newRow("heavy, free") << SickSeverity::Heavy << false;
        QTest::newRow("light, working") << SickSeverity::Light << true;
    }
    void shouldMakeTheUserSickSinceYesterday()
    {
        QFETCH(SickSeverity, severity);
        QFETCH(bool, canWork);
        // The first of March makes yesterday fall into the month before, and 2026 is no leap year,
        // so the expected key is 28 February.
        const QDateTime dayStart = dayStartOf(QDate(2026, 3, 1));
        const auto sample = SampleData::sickDay({}, dayStart, severity, canWork, berlin);
        QCOMPARE(sample.now, SampleData::at(dayStart, u"08:10"));
        QVERIFY(sample.state.health.status.isSick());
        QCOMPARE(sample.state.health.status.since, u"2026-02-28"_s);
        QCOMPARE(sample.state.health.status.severity, severity);
        QCOMPARE(sample.state.health.canWork, std::optional(canWork));
        // The sick day comes with routines, events and tasks but without a finished plan.
        QVERIFY(sample.state.plan.items.isEmpty());
        QCOMPARE(sample.state.routines.size(), 7);
        QCOMPARE(sample.state.routines.last().anchor, RoutineAnchor::BeforeSleep);
        QCOMPARE(sample.state.fixedEvents.size(), 2);
        QCOMPARE(sample.state.openTasks.size(), 3);
    }

    void shouldFillOnlyTheDaysUpToToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("sportThisWeek");
        // Sport is counted from Monday up to and including today, so the Monday row already
        // expects one.
        QTest::newRow("monday") << QDate(2026, 3, 2) << 1;
        QTest::newRow("wednesday") << QDate(2026, 3, 4) << 2;
        QTest::newRow("friday") << QDate(2026, 3, 6) << 3;
    }
    void shouldFillOnlyTheDaysUpToToday()
    {
        QFETCH(QDate, today);
        QFETCH(int, sportThisWeek);
        const QDateTime now = berlin.instant(today, 15 * 60);
        const auto sample = SampleData::progress({}, now, berlin);
        // Goes back to the Monday of the same week. For Friday the weekday is 5, so 1 - 5 = -4
        // days lead from 6 March to 2 March.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        int sport = 0;
        for (int i = 0; i < 7; ++i) {
            const QString key = DayKey::string(berlin.startOfDay(monday.addDays(i)), berlin);
            // Days without a record, such as those after today, yield an empty one from value and
            // add nothing.
            sport += sample.state.history.value(key).doneRoutineIDs.count(u"sport"_s);
        }
        QCOMPARE(sport, sportThisWeek);
        const QString todayKey = DayKey::string(now, berlin);
        for (auto it = sample.state.history.cbegin(); it != sample.state.history.cend(); ++it) {
            // Day keys are written year first with fixed widths, so comparing them as text is the
            // same as comparing dates.
            QVERIFY(it.key() <= todayKey);
            QCOMPARE(it.value().day, it.key());
            QVERIFY(!it.value().doneRoutineIDs.contains(u"mittag"_s));
            // Today's own record must not hold a project step yet, although earlier days may.
            if (it.key() == todayKey)
                QVERIFY(!it.value().goalSteps.contains(u"quesk"_s));
        }
    }

    void shouldCountStepsAndMinutesOfEachRoutine()
    {
        // given a Friday, so Monday of this week carries sport, read-book, journal and a walk
        const QDate friday(2026, 3, 6);
        const auto sample = SampleData::progress({}, berlin.instant(friday, 12 * 60), berlin);
        // then
        const DayRecord monday = sample.state.history.value(u"2026-03-02"_s);
        QCOMPARE(monday.goalSteps.value(u"fit"_s), 1);
        QCOMPARE(monday.goalSteps.value(u"growth"_s), 1);
        // Minutes are summed per category under its lower-case name, so routines of the same
        // category share one total.
        QCOMPARE(monday.minutesByCategory.value(u"body"_s), 60);
        QCOMPARE(monday.minutesByCategory.value(u"learning"_s), 90);
        QCOMPARE(monday.minutesByCategory.value(u"family"_s), 60);
        // Tuesday and Thursday before today carry a project step
        QCOMPARE(sample.state.history.value(u"2026-03-03"_s).goalSteps.value(u"quesk"_s), 1);
        QCOMPARE(sample.state.history.value(u"2026-03-05"_s).goalSteps.value(u"quesk"_s), 1);
        QCOMPARE(sample.state.routines.size(), 5);
        // twelve weeks back is the oldest: read-book's last count
        QVERIFY(sample.state.history.firstKey() >= u"2025-12-08"_s);
    }

    void shouldDateTheGoalStarts()
    {
        StoredState state;
        Goal fit;
        fit.id = u"fit"_s;
        Goal other;
        other.id = u"other"_s;
        state.goals = { fit, other };
        // Set through the list because it holds copies; changing other after the assignment would
        // have no effect. The old start is there to show that progress clears it.
        state.goals[1].start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
        const QDateTime now = berlin.instant(QDate(2026, 3, 6), 12 * 60);
        const auto sample = SampleData::progress(state, now, berlin);
        // The start lies 77 days, or eleven weeks, before now at the same time of day: 19 December
        // 2025 at noon.
        QCOMPARE(sample.state.goals[0].start, std::optional(berlin.addDays(now, -77)));
        QCOMPARE(sample.state.goals[1].start, std::nullopt);
    }
};

} // namespace tst_sampledata

// Creates a QCoreApplication without any user interface, so the tests also run where there is no
// display.
QTEST_GUILESS_MAIN(tst_sampledata::TestSampleData)
#include "tst_sampledata.moc"
