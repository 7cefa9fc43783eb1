/*
 * Exercises the operations by which a StoredState adds, completes, reopens, postpones, reschedules
 * and prunes reminders. Completing a repeating reminder keeps the done one and appends an open
 * follow-up with its own id, linked through followUpID; toggling a done reminder takes this back.
 * Notes and other extras live in a separate map under "reminder:" plus the id, so the operations
 * have to keep list and map in step. Most operations return whether they did anything, and the
 * tests of refused calls compare the whole state to prove that nothing changed on the way.
 */
#include "LocalTime.h"
#include "StateBuilders.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
namespace tst_reminderoperations {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

// Shared by most tests and built during static initialisation, before main runs. Clock times in
// the tests are Berlin time unless a table brings its own zone.
const Calendar berlin = calendarIn("Europe/Berlin");

// The two trailing std::nullopt leave the reminder open and without a follow-up.
Reminder reminder(
    const QString &id, const QString &due, ReminderRepeat repeats = ReminderRepeat::Never, int everyMonths = 1)
{
    return Reminder { id, u"Reminder "_s + id, at(berlin, due), repeats, everyMonths, std::nullopt, std::nullopt };
}

// updatedAt has a constant value, so two calls with the same note compare equal and a copied entry
// can be checked as a whole.
ItemExtras noteExtras(const QString &note)
{
    ItemExtras extras;
    extras.note = note;
    extras.updatedAt = at(berlin, u"2026-01-01 10:00"_s);
    return extras;
}

} // namespace

class TestReminderOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAddReminderWithExtrasOnlyWhenNotEmpty()
    {
        StoredState state;
        state.addReminder(reminder(u"A"_s, u"2026-01-10 09:00"_s), noteExtras(u"bring the form"_s));
        state.addReminder(reminder(u"B"_s, u"2026-01-10 09:00"_s), ItemExtras {});
        state.addReminder(reminder(u"C"_s, u"2026-01-10 09:00"_s), std::nullopt);

        QCOMPARE(state.reminders.size(), 3);
        // The key carries the prefix although the reminder's own id is plain "A". Empty extras and
        // absent extras both leave no entry behind.
        QCOMPARE(state.extras.keys(), QStringList { u"reminder:A"_s });
    }

    void shouldCompleteWithFollowUp_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<ReminderRepeat>("repeats");
        QTest::addColumn<int>("everyMonths");
        QTest::addColumn<QString>("completedAt");
        QTest::addColumn<QString>("followUpDue"); // empty: no follow-up
        QTest::newRow("never") << u"2026-01-10 09:00"_s << ReminderRepeat::Never << 1 << u"2026-01-10 09:05"_s
                               << QString();
        QTest::newRow("monthly from 31 January")
            << u"2026-01-31 09:00"_s << ReminderRepeat::Monthly << 1 << u"2026-01-31 09:05"_s << u"2026-02-28 09:00"_s;
        // The follow-up repeats from its own due date, so once a reminder has moved from the 31st
        // to 28 February, the chain stays on the 28th.
        QTest::newRow("the follow-up continues on the 28th")
            << u"2026-02-28 09:00"_s << ReminderRepeat::Monthly << 1 << u"2026-02-28 09:05"_s << u"2026-03-28 09:00"_s;
        // Steps are counted from the old due date: 28 February is already past on 15 March, and
        // the second step from 31 January gives 31 March, not the 28th.
        QTest::newRow("done late skips February")
            << u"2026-01-31 09:00"_s << ReminderRepeat::Monthly << 1 << u"2026-03-15 12:00"_s << u"2026-03-31 09:00"_s;
        QTest::newRow("daily missed days are skipped")
            << u"2026-01-07 09:00"_s << ReminderRepeat::Daily << 1 << u"2026-01-10 14:00"_s << u"2026-01-11 09:00"_s;
        QTest::newRow("every three months")
            << u"2026-01-15 08:00"_s << ReminderRepeat::Monthly << 3 << u"2026-01-20 10:00"_s << u"2026-04-15 08:00"_s;
        // More than 119,000 daily steps lie between the two dates, beyond the 99,999 that the
        // search for the next occurrence allows. The reminder is still completed, just without a
        // follow-up.
        QTest::newRow("too old to repeat")
            << u"1700-01-01 09:00"_s << ReminderRepeat::Daily << 1 << u"2026-01-10 09:00"_s << QString();
    }
    void shouldCompleteWithFollowUp()
    {
        QFETCH(QString, due);
        QFETCH(ReminderRepeat, repeats);
        QFETCH(int, everyMonths);
        QFETCH(QString, completedAt);
        QFETCH(QString, followUpDue);
        StoredState state;
        state.reminders = { reminder(u"A"_s, due, repeats, everyMonths) };
        state.extras.insert(u"reminder:A"_s, noteExtras(u"note"_s));

        // Completion succeeds whether or not a follow-up comes of it; the given id F1 is used only
        // if one does.
        QVERIFY(state.completeReminder(u"reminder:A"_s, at(berlin, completedAt), berlin, u"F1"_s));

        // Taken after the call, because appending a follow-up can move the list's elements and
        // leave an earlier reference dangling.
        const Reminder &done = state.reminders[0];
        QCOMPARE(done.doneAt, std::optional<QDateTime>(at(berlin, completedAt)));
        if (followUpDue.isEmpty()) {
            QCOMPARE(state.reminders.size(), 1);
            QVERIFY(!done.followUpID);
            // Without a follow-up the note must not be copied to an entry that belongs to no
            // reminder.
            QCOMPARE(state.extras.keys(), QStringList { u"reminder:A"_s });
            return;
        }
        QCOMPARE(done.followUpID, std::optional<QString>(u"F1"_s));
        QCOMPARE(state.reminders.size(), 2);
        const Reminder &followUp = state.reminders[1];
        // Comparing the whole reminder shows that title, rule and interval carry over while doneAt
        // and followUpID start out empty.
        QCOMPARE(followUp,
            (Reminder {
                u"F1"_s, done.title, at(berlin, followUpDue), repeats, everyMonths, std::nullopt, std::nullopt }));
        QCOMPARE(state.extras.value(u"reminder:F1"_s), noteExtras(u"note"_s));
    }

    void shouldNotCompleteTwiceOrUnknown()
    {
        StoredState state;
        state.reminders = { reminder(u"A"_s, u"2026-01-10 09:00"_s, ReminderRepeat::Daily) };
        QVERIFY(state.completeReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:05"_s), berlin, u"F1"_s));
        // Taken after the first completion, so the comparison at the end also shows that no
        // follow-up F2 was added by the refused calls.
        const StoredState done = state;

        QVERIFY(!state.completeReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:06"_s), berlin, u"F2"_s));
        // The operations expect the prefixed id; the plain id "A" finds nothing even though such a
        // reminder exists.
        QVERIFY(!state.completeReminder(u"A"_s, at(berlin, u"2026-01-10 09:06"_s), berlin, u"F2"_s));
        QVERIFY(!state.toggleReminder(u"reminder:Z"_s, at(berlin, u"2026-01-10 09:06"_s), berlin, u"F2"_s));
        // A is done by now, and a done reminder cannot be postponed.
        QVERIFY(!state.postponeReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:06"_s), berlin));
        QVERIFY(!state.postponeReminder(u"task"_s, at(berlin, u"2026-01-10 09:06"_s), berlin));
        QCOMPARE(state, done);
    }

    void shouldUndoCompletionWithItsOpenFollowUp()
    {
        StoredState state;
        state.reminders = { reminder(u"A"_s, u"2026-01-10 09:00"_s, ReminderRepeat::Weekly),
            reminder(u"B"_s, u"2026-01-11 09:00"_s) };
        state.extras.insert(u"reminder:A"_s, noteExtras(u"note"_s));
        const StoredState before = state;

        QVERIFY(state.toggleReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:05"_s), berlin, u"F1"_s));
        QCOMPARE(state.reminders.size(), 3);
        // The toggle finds A done and reopens it, so the id passed for a new follow-up plays no
        // part.
        QVERIFY(state.toggleReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:06"_s), berlin, u"unused"_s));
        // Equality with the earlier state means that F1, its copied note, the completion time and
        // the link have all gone, and that B was left alone.
        QCOMPARE(state, before);

        // Completing again makes a new follow-up under the new identifier.
        QVERIFY(state.toggleReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:07"_s), berlin, u"F2"_s));
        QCOMPARE(state.reminders[0].followUpID, std::optional<QString>(u"F2"_s));
        // New follow-ups go to the end of the list, here behind B, not next to the reminder they
        // came from.
        QCOMPARE(state.reminders.last().id, u"F2"_s);
    }

    void shouldKeepFollowUpThatWasDoneItself()
    {
        StoredState state;
        state.reminders = { reminder(u"A"_s, u"2026-01-10 09:00"_s, ReminderRepeat::Daily) };
        state.completeReminder(u"reminder:A"_s, at(berlin, u"2026-01-10 09:05"_s), berlin, u"F1"_s);
        // F1 is due on 11 January at 09:00 and done five minutes later, which makes F2. Reopening
        // A now meets a follow-up that is no longer open.
        state.completeReminder(u"reminder:F1"_s, at(berlin, u"2026-01-11 09:05"_s), berlin, u"F2"_s);

        QVERIFY(state.toggleReminder(u"reminder:A"_s, at(berlin, u"2026-01-11 10:00"_s), berlin, u"unused"_s));

        QStringList ids;
        for (const Reminder &r : std::as_const(state.reminders))
            ids.append(r.id);
        // Removing F1 would lose something the user has already done, so it stays, and so does F2
        // that came from it.
        QCOMPARE(ids, (QStringList { u"A"_s, u"F1"_s, u"F2"_s }));
        // The link is cleared even though F1 is kept, so A is again a plain open reminder.
        QVERIFY(!state.reminders[0].doneAt && !state.reminders[0].followUpID);
        QVERIFY(state.reminders[1].doneAt);
    }

    void shouldPostponeToTomorrowAtOwnTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");
        // Tomorrow is counted from the calendar day of now, not 24 hours on: at 23:30 on the 10th,
        // 08:15 on the 11th is less than nine hours away.
        QTest::newRow("due this morning, late evening")
            << "Europe/Berlin"_ba << u"2026-01-10 08:15"_s << u"2026-01-10 23:30"_s << u"2026-01-11 08:15"_s;
        // Tomorrow is relative to now and not to the due date, so postponing can also bring a
        // reminder forward, here from the 13th to the 11th.
        QTest::newRow("due in three days")
            << "Europe/Berlin"_ba << u"2026-01-13 18:00"_s << u"2026-01-10 12:00"_s << u"2026-01-11 18:00"_s;
        // Clock time is kept to the minute: the 40 seconds of the old due time are dropped.
        QTest::newRow("overdue from last week")
            << "Europe/Berlin"_ba << u"2026-01-03 07:00:40"_s << u"2026-01-10 12:00"_s << u"2026-01-11 07:00"_s;
        // Berlin clocks jump from 02:00 to 03:00 on 29 March 2026. 02:30 does not exist, and the
        // result is the first moment after the gap, not 03:30.
        QTest::newRow("into the spring gap")
            << "Europe/Berlin"_ba << u"2026-03-28 02:30"_s << u"2026-03-28 12:00"_s << u"2026-03-29 03:00"_s;
        // In Santiago the gap starts at midnight, so that day begins at 01:00 and 00:15 moves
        // there.
        QTest::newRow("santiago midnight gap")
            << "America/Santiago"_ba << u"2026-09-05 00:15"_s << u"2026-09-05 12:00"_s << u"2026-09-06 01:00"_s;
    }
    void shouldPostponeToTomorrowAtOwnTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, due);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        const Calendar calendar = calendarIn(zone);
        StoredState state;
        Reminder r { u"A"_s, u"Call"_s, at(calendar, due), ReminderRepeat::Weekly, 1, std::nullopt, std::nullopt };
        state.reminders = { r };

        QVERIFY(state.postponeReminder(u"reminder:A"_s, at(calendar, now), calendar));

        // The due time is the one field changed in the expected value; the weekly rule has to
        // survive, and no follow-up may appear.
        r.due = at(calendar, expected);
        QCOMPARE(state.reminders[0], r);
    }

    // A time the state file could not read back is refused where the user or the repeat makes it.
    void shouldRefuseTimesBeyondTheYear9999()
    {
        // Two months into the year 10000, so no time zone offset can bring it back into 9999.
        const QDateTime beyond(QDate(10000, 3, 1), QTime(12, 0), QTimeZone::utc());
        const QDateTime lastEvening = at(berlin, u"9999-12-31 20:00"_s);
        StoredState state = StateBuilders::stateOn(u"9999-12-31"_s);
        state.reminders = { reminder(u"A"_s, u"9999-12-31 08:00"_s) };
        // The task and its plan item share the id "t", which lets reschedule be tried on a planned
        // task as well as on a reminder.
        state.openTasks = { StateBuilders::task(u"t"_s, 60) };
        state.plan.items = { StateBuilders::item(u"t"_s, lastEvening, 30) };
        const StoredState before = state;

        QVERIFY(!state.addReminder(Reminder { u"B"_s, u"Far"_s, beyond, ReminderRepeat::Never, 1, {}, {} }, {}));
        QVERIFY(!state.reschedule(u"reminder:A"_s, beyond, lastEvening, berlin));
        QVERIFY(!state.reschedule(u"t"_s, beyond, lastEvening, berlin));
        // The limit applies to the computed time too: tomorrow, seen from this evening, is 1
        // January 10000.
        QVERIFY(!state.postponeReminder(u"reminder:A"_s, lastEvening, berlin));

        QVERIFY(state == before);
    }

    void shouldPruneRemindersDoneOverThirtyDaysAgo()
    {
        const QDateTime now = at(berlin, u"2026-03-01 12:00"_s);
        StoredState state;
        Reminder kept = reminder(u"kept"_s, u"2026-01-01 09:00"_s);
        // 2,592,000 seconds are 30 days of 86,400 seconds. A reminder done exactly that long ago
        // stays; one second more and it goes.
        kept.doneAt = now.addSecs(-2'592'000);
        Reminder gone = reminder(u"gone"_s, u"2026-01-01 09:00"_s);
        gone.doneAt = now.addSecs(-2'592'001);
        // Due a year ago but never done: age counts from the completion, so an open reminder is
        // not pruned however old it is.
        const Reminder open = reminder(u"open"_s, u"2025-03-01 09:00"_s);
        state.reminders = { gone, kept, open };
        state.extras = { { u"reminder:gone"_s, noteExtras(u"x"_s) }, { u"reminder:kept"_s, noteExtras(u"y"_s) } };

        state.pruneReminders(now);

        QCOMPARE(state.reminders, (QList<Reminder> { kept, open }));
        // The extras have to go with their reminder, or they would stay in the map with nothing
        // pointing to them.
        QCOMPARE(state.extras.keys(), QStringList { u"reminder:kept"_s });

        const StoredState pruned = state;
        // Pruning again at the same moment must change nothing.
        state.pruneReminders(now);
        QCOMPARE(state, pruned);
    }
};

} // namespace tst_reminderoperations

QTEST_GUILESS_MAIN(tst_reminderoperations::TestReminderOperations)
#include "tst_reminderoperations.moc"
