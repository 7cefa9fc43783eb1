/*
 * Tests how a Reminder finds its next occurrence and how reminders appear as plan items of a day.
 * Reminder::next is checked twice: against hand-written dates for the awkward cases, and against
 * stepByStep, a slow search that serves as the reference, over a grid of zones, due times, rules
 * and ages. The dates are local to each row's zone, as clock changes and month lengths are where
 * the rules are easiest to break. The last tests cover planItem and Reminder::items, which turns a
 * list of reminders into the sorted items between two instants.
 */
#include "LocalTime.h"
#include "model/PlanItem.h"
#include "model/Reminder.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_reminderrepeat {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

// The rule as written: every step counted from the due time, one after the other. The search
// under test must find exactly what this finds, only faster.
std::optional<QDateTime> stepByStep(const Reminder &r, const QDateTime &after, const Calendar &calendar)
{
    if (r.repeats == ReminderRepeat::Never)
        return std::nullopt;
    // Days are counted in the calendar's zone; the UTC date could be a day off for times near
    // midnight.
    const QDate dueDay = calendar.date(r.due);
    // Starting at 1 keeps the due time itself from being returned, even when after lies before it.
    // The upper end is part of the rule: a next occurrence that needs step 100,000 counts as none.
    for (int k = 1; k <= 99'999; ++k) {
        QDate target;
        switch (r.repeats) {
        case ReminderRepeat::Daily:
            target = dueDay.addDays(k);
            break;
        case ReminderRepeat::Weekly:
            target = dueDay.addDays(7 * k);
            break;
        default:
            // Each target is counted from the due day, not from the previous target. addMonths
            // shortens to the end of the month, so 31 January gives 28 February for k = 1 but 31
            // March again for k = 2. Intervals below 2 count as monthly.
            target = dueDay.addMonths(k * (r.everyMonths >= 2 ? r.everyMonths : 1));
            break;
        }
        // Going through whole calendar days keeps the clock time across clock changes, which
        // adding multiples of 24 hours would not.
        const QDateTime candidate = calendar.addDays(r.due, int(dueDay.daysTo(target)));
        // The calendar gives no valid time past the range it supports. Later steps lie further out
        // still, so the search can end here.
        if (!candidate.isValid())
            return std::nullopt;
        // Strictly later: an occurrence at exactly after is passed over. The steps run forward in
        // time, so the first hit is the earliest.
        if (candidate > after)
            return candidate;
    }
    return std::nullopt;
}

Reminder reminder(const QDateTime &due, ReminderRepeat repeats, int everyMonths = 1)
{
    return Reminder { u"R1"_s, u"Pay rent"_s, due, repeats, everyMonths, std::nullopt, std::nullopt };
}

} // namespace

class TestReminderRepeat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindNextOccurrence_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<ReminderRepeat>("repeats");
        QTest::addColumn<int>("everyMonths");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected"); // empty: no occurrence

        const QByteArray berlin = "Europe/Berlin";
        QTest::newRow("never repeats") << berlin << ReminderRepeat::Never << 1 << u"2026-01-10 09:00"_s
                                       << u"2026-01-10 09:01"_s << QString();
        QTest::newRow("daily next morning") << berlin << ReminderRepeat::Daily << 1 << u"2026-01-10 09:00"_s
                                            << u"2026-01-10 09:00"_s << u"2026-01-11 09:00"_s;
        // The 8th, 9th and 10th at 09:00 are all before 14:00 on the 10th, so the fourth step is
        // the answer.
        QTest::newRow("daily skips missed days") << berlin << ReminderRepeat::Daily << 1 << u"2026-01-07 09:00"_s
                                                 << u"2026-01-10 14:00"_s << u"2026-01-11 09:00"_s;
        QTest::newRow("never the due itself, even when after lies before it")
            << berlin << ReminderRepeat::Daily << 1 << u"2026-01-10 09:00"_s << u"2026-01-01 09:00"_s
            << u"2026-01-11 09:00"_s;
        // The two times are 23 hours apart, as the night between them loses one; in the autumn row
        // below it is 25.
        QTest::newRow("daily keeps clock time across spring change")
            << berlin << ReminderRepeat::Daily << 1 << u"2026-03-28 09:00"_s << u"2026-03-28 09:30"_s
            << u"2026-03-29 09:00"_s;
        QTest::newRow("daily keeps clock time across autumn change")
            << berlin << ReminderRepeat::Daily << 1 << u"2026-10-24 09:00"_s << u"2026-10-24 09:30"_s
            << u"2026-10-25 09:00"_s;
        // 02:30 does not exist on 29 March, so the occurrence moves to the end of the gap.
        QTest::newRow("daily into the spring gap lands after it")
            << berlin << ReminderRepeat::Daily << 1 << u"2026-03-28 02:30"_s << u"2026-03-28 03:00"_s
            << u"2026-03-29 03:00"_s;
        QTest::newRow("santiago midnight gap")
            << QByteArray("America/Santiago") << ReminderRepeat::Daily << 1 << u"2026-09-05 00:30"_s
            << u"2026-09-05 01:00"_s << u"2026-09-06 01:00"_s;
        // The clocks here move by half an hour, from 02:00 to 02:30. 02:15 falls in the gap and
        // becomes 02:30, so a gap must not be taken for a full hour.
        QTest::newRow("lord howe half-hour shift")
            << QByteArray("Australia/Lord_Howe") << ReminderRepeat::Daily << 1 << u"2026-10-03 02:15"_s
            << u"2026-10-03 03:00"_s << u"2026-10-04 02:30"_s;
        // From 5 January the steps fall on the 12th, 19th and 26th; the 19th is already past at
        // the start of the 20th.
        QTest::newRow("kathmandu weekly") << QByteArray("Asia/Kathmandu") << ReminderRepeat::Weekly << 1
                                          << u"2026-01-05 07:45"_s << u"2026-01-20 00:00"_s << u"2026-01-26 07:45"_s;
        // Completed five days early, the reminder still comes a week after its due date, on the
        // 22nd and not on the 17th.
        QTest::newRow("weekly done early counts from due")
            << berlin << ReminderRepeat::Weekly << 1 << u"2026-01-15 09:00"_s << u"2026-01-10 09:00"_s
            << u"2026-01-22 09:00"_s;
        // everyMonths applies to the monthly rule alone; the 5 has no effect here.
        QTest::newRow("weekly ignores every months") << berlin << ReminderRepeat::Weekly << 5 << u"2026-01-15 09:00"_s
                                                     << u"2026-01-15 09:00"_s << u"2026-01-22 09:00"_s;
        QTest::newRow("monthly from 31 January lands on 28 February")
            << berlin << ReminderRepeat::Monthly << 1 << u"2026-01-31 10:00"_s << u"2026-01-31 10:01"_s
            << u"2026-02-28 10:00"_s;
        QTest::newRow("monthly from 31 January in a leap year")
            << berlin << ReminderRepeat::Monthly << 1 << u"2028-01-31 10:00"_s << u"2028-01-31 10:01"_s
            << u"2028-02-29 10:00"_s;
        QTest::newRow("monthly from 28 February stays on the 28th")
            << berlin << ReminderRepeat::Monthly << 1 << u"2026-02-28 10:00"_s << u"2026-02-28 10:01"_s
            << u"2026-03-28 10:00"_s;
        QTest::newRow("monthly from 31 January done mid March")
            << berlin << ReminderRepeat::Monthly << 1 << u"2026-01-31 10:00"_s << u"2026-03-15 12:00"_s
            << u"2026-03-31 10:00"_s;
        // after equals the second step, 31 March at 10:00, which is therefore passed over; the
        // third is shortened to 30 April.
        QTest::newRow("monthly from 31 January to April")
            << berlin << ReminderRepeat::Monthly << 1 << u"2026-01-31 10:00"_s << u"2026-03-31 10:00"_s
            << u"2026-04-30 10:00"_s;
        QTest::newRow("every three months") << berlin << ReminderRepeat::Monthly << 3 << u"2026-01-15 08:20"_s
                                            << u"2026-01-20 12:00"_s << u"2026-04-15 08:20"_s;
        QTest::newRow("every zero months is monthly") << berlin << ReminderRepeat::Monthly << 0 << u"2026-01-15 08:20"_s
                                                      << u"2026-01-20 12:00"_s << u"2026-02-15 08:20"_s;
        QTest::newRow("negative months is monthly") << berlin << ReminderRepeat::Monthly << -4 << u"2026-01-15 08:20"_s
                                                    << u"2026-01-20 12:00"_s << u"2026-02-15 08:20"_s;
        // 30 December at 18:00 equals after and does not count, so the second step across the
        // year's end is the result.
        QTest::newRow("monthly across the new year") << berlin << ReminderRepeat::Monthly << 1 << u"2025-11-30 18:00"_s
                                                     << u"2025-12-30 18:00"_s << u"2026-01-30 18:00"_s;
        // The answer is step 3,653, the kind of distance over which the search under test jumps
        // instead of walking.
        QTest::newRow("years old daily") << berlin << ReminderRepeat::Daily << 1 << u"2016-05-01 07:00"_s
                                         << u"2026-05-01 12:00"_s << u"2026-05-02 07:00"_s;
        // 15 October 2073 is 99,999 days after 1 January 1800, the last step allowed. The next row
        // asks for one day later and gets nothing.
        QTest::newRow("last allowed step") << QByteArray("UTC") << ReminderRepeat::Daily << 1 << u"1800-01-01 09:00"_s
                                           << u"2073-10-14 09:00"_s << u"2073-10-15 09:00"_s;
        QTest::newRow("more than 99,999 steps") << QByteArray("UTC") << ReminderRepeat::Daily << 1
                                                << u"1800-01-01 09:00"_s << u"2073-10-15 09:00"_s << QString();
        // 31 December 9999 can still be stored, so the limit must not cut off this last day. The
        // monthly row below would need January 10000 and ends instead.
        QTest::newRow("last day the state can hold")
            << QByteArray("UTC") << ReminderRepeat::Daily << 1 << u"9999-12-30 09:00"_s << u"9999-12-30 10:00"_s
            << u"9999-12-31 09:00"_s;
        QTest::newRow("ends where the state ends") << QByteArray("UTC") << ReminderRepeat::Monthly << 1
                                                   << u"9999-12-15 09:00"_s << u"9999-12-15 10:00"_s << QString();
    }
    void shouldFindNextOccurrence()
    {
        QFETCH(QByteArray, zone);
        QFETCH(ReminderRepeat, repeats);
        QFETCH(int, everyMonths);
        QFETCH(QString, due);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        const Calendar calendar = calendarIn(zone);
        const Reminder r = reminder(at(calendar, due), repeats, everyMonths);

        // The result is an optional, so "no further occurrence" stays distinct from an invalid
        // time.
        const std::optional<QDateTime> next = r.next(at(calendar, after), calendar);

        if (expected.isEmpty())
            QVERIFY(!next);
        else
            QCOMPARE(next, std::optional<QDateTime>(at(calendar, expected)));
    }

    // The search jumps over old steps; across zones, rules and ages it must agree with walking
    // every step.
    void shouldAgreeWithStepByStepSearch_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<ReminderRepeat>("repeats");
        QTest::addColumn<int>("everyMonths");
        QTest::addColumn<QString>("due");
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<int>("minuteOfDay");

        const QList<QByteArray> zones { "Europe/Berlin", "America/Santiago", "Asia/Kathmandu", "Australia/Lord_Howe" };
        // Chosen for their edges: a month end just after midnight, a leap day, the hour that
        // Berlin has twice in autumn, and the last minute of a day with a spring change there.
        const QStringList dues { u"2019-01-31 00:30"_s, u"2020-02-29 02:30"_s, u"2023-10-29 02:15"_s,
            u"2025-03-30 23:59"_s };
        // Days between the due day and after. 0 lets after fall before or after the due time on
        // the same day; 1461 is four years with their leap day.
        const QList<int> ages { 0, 1, 27, 31, 365, 1461 };
        int row = 0;
        for (const QByteArray &zone : zones) {
            for (const QString &due : dues) {
                for (const ReminderRepeat repeats :
                    { ReminderRepeat::Daily, ReminderRepeat::Weekly, ReminderRepeat::Monthly }) {
                    for (const int age : ages) {
                        // Derived from the row number to mix intervals and times of day without
                        // two more loops. Row 5, for example, gets 2 months and minute 485, which
                        // is 08:05. Daily and weekly rows get intervals too and must ignore them.
                        const int months = (row % 4) + 1;
                        const int minute = (row * 97) % 1440;
                        // The tag is built from the loop values, as a failure report would
                        // otherwise not say which combination went wrong.
                        QTest::addRow("%s %s %d+%d", zone.constData(), qPrintable(due), int(repeats), age)
                            << zone << repeats << months << due << age << minute;
                        ++row;
                    }
                }
            }
        }
    }
    void shouldAgreeWithStepByStepSearch()
    {
        QFETCH(QByteArray, zone);
        QFETCH(ReminderRepeat, repeats);
        QFETCH(int, everyMonths);
        QFETCH(QString, due);
        QFETCH(int, daysLater);
        QFETCH(int, minuteOfDay);
        const Calendar calendar = calendarIn(zone);
        const Reminder r = reminder(at(calendar, due), repeats, everyMonths);
        // In row 0 this is 00:00 on the due day, before the reminder's 00:30, and both searches
        // must still answer with the next day.
        const QDateTime after = calendar.instant(calendar.date(r.due).addDays(daysLater), minuteOfDay);

        QCOMPARE(r.next(after, calendar), stepByStep(r, after, calendar));
    }

    void shouldShowReminderAsZeroLengthItem()
    {
        const Calendar calendar = calendarIn("Europe/Berlin");
        Reminder r = reminder(at(calendar, u"2026-01-10 09:00"_s), ReminderRepeat::Daily);

        PlanItem item = r.planItem();
        // The item id is the prefixed form, the one under which a reminder can be told apart from
        // other plan items.
        QCOMPARE(item.id, u"reminder:R1"_s);
        QCOMPARE(item.title, u"Pay rent"_s);
        QCOMPARE(item.category, Category::Project);
        QCOMPARE(item.start, r.due);
        // A reminder marks a moment and takes up no time in the plan.
        QCOMPARE(item.duration, 0.0);
        QCOMPARE(item.source, ItemSource::Manual);
        QCOMPARE(item.status, ItemStatus::Open);
        QVERIFY(!item.isFixed && !item.isMustDo && !item.firstStep && item.sourceKeys.isEmpty());
        QVERIFY(!item.action && !item.notes && !item.details && item.postponeCount == 0);

        r.doneAt = r.due;
        // The status is worked out from doneAt when planItem is called, so an item made earlier
        // does not follow later changes.
        QCOMPARE(r.planItem().status, ItemStatus::Done);
    }

    void shouldListRemindersOfDay_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("doneAt"); // empty: open
        QTest::addColumn<bool>("listed");
        QTest::newRow("due today, open") << u"2026-01-10 09:00"_s << QString() << true;
        // Open reminders have no lower bound: an overdue one stays on the list of the current day
        // until it is done.
        QTest::newRow("overdue from last week, open") << u"2026-01-03 09:00"_s << QString() << true;
        // The day end is exclusive. Midnight belongs to the next day, so the reminder is not
        // listed on two days.
        QTest::newRow("due exactly at the day end") << u"2026-01-11 00:00"_s << QString() << false;
        QTest::newRow("due tomorrow") << u"2026-01-11 09:00"_s << QString() << false;
        // For a done reminder the completion time decides, not the due time. The day start is
        // inclusive: 23:59:59 the evening before is out, 00:00 is in.
        QTest::newRow("done a second before the day start")
            << u"2026-01-09 09:00"_s << u"2026-01-09 23:59:59"_s << false;
        QTest::newRow("done exactly at the day start") << u"2026-01-09 09:00"_s << u"2026-01-10 00:00"_s << true;
        QTest::newRow("done today") << u"2026-01-10 09:00"_s << u"2026-01-10 09:05"_s << true;
    }
    void shouldListRemindersOfDay()
    {
        QFETCH(QString, due);
        QFETCH(QString, doneAt);
        QFETCH(bool, listed);
        const Calendar calendar = calendarIn("Europe/Berlin");
        Reminder r = reminder(at(calendar, due), ReminderRepeat::Never);
        if (!doneAt.isEmpty())
            r.doneAt = at(calendar, doneAt);

        // The caller passes the bounds of the day as instants, so no calendar is needed here.
        const QList<PlanItem> items
            = Reminder::items({ r }, at(calendar, u"2026-01-10 00:00"_s), at(calendar, u"2026-01-11 00:00"_s));

        QCOMPARE(items.size(), listed ? 1 : 0);
        // Guarded because first() must not be called on an empty list.
        if (listed)
            QCOMPARE(items.first().status, doneAt.isEmpty() ? ItemStatus::Open : ItemStatus::Done);
    }

    void shouldSortRemindersByStartThenIdentifier()
    {
        const Calendar calendar = calendarIn("Europe/Berlin");
        const QDateTime nine = at(calendar, u"2026-01-10 09:00"_s);
        Reminder b = reminder(nine, ReminderRepeat::Never);
        b.id = u"B"_s;
        // Titles run against the ids, so sorting by title instead of id would swap A and B and
        // fail the test.
        b.title = u"Aaa"_s;
        Reminder a = reminder(nine, ReminderRepeat::Never);
        a.id = u"A"_s;
        a.title = u"Zzz"_s;
        Reminder early = reminder(at(calendar, u"2026-01-10 08:00"_s), ReminderRepeat::Never);
        // The highest id has the earliest start and comes last in the input, which shows that the
        // start counts before the id and the input order not at all.
        early.id = u"C"_s;

        const QList<PlanItem> items = Reminder::items(
            { b, a, early }, at(calendar, u"2026-01-10 00:00"_s), at(calendar, u"2026-01-11 00:00"_s));

        QStringList ids;
        for (const PlanItem &item : items)
            ids.append(item.id);
        QCOMPARE(ids, (QStringList { u"reminder:C"_s, u"reminder:A"_s, u"reminder:B"_s }));
    }
};

} // namespace tst_reminderrepeat

QTEST_GUILESS_MAIN(tst_reminderrepeat::TestReminderRepeat)
#include "tst_reminderrepeat.moc"
