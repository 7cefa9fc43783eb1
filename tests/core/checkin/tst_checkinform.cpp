/*
 * Checks the logic behind the check-in form through the CheckInForm functions alone, without a
 * window. Short strings such as "a 09:00 30 done" are turned into plan items, and the resulting
 * options are turned back into strings, so that a table row shows input and expected output side
 * by side. The tests follow the form's life: its opening values, the must-dos it offers, choosing
 * and pruning them, the drafts made from the answers, and the preview with its count of changes.
 * Times of day are minutes since midnight, while durations and estimates are seconds.
 */
#include "DayFixture.h"
#include "RecordMetaTypes.h"
#include "checkin/CheckInForm.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_checkinform {

using Day = DayFixture::LocalDay;

namespace {

// Monday, 2 March 2026 in Berlin.
const Day today;
// Only its key is used: for a check-in that is out of date and for a sickness that began before
// today.
const Day yesterday(QDate(2026, 3, 1));

// "id 09:00 60" with optional words "done", "skipped" and "postponed".
PlanItem item(const QString &description)
{
    // The first three words are required, since at() asserts on a missing one. The third is the
    // length in minutes.
    const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    PlanItem planItem = DayFixture::block(today, words.at(0), words.at(1), words.at(2).toInt());
    for (const QString &word : words.mid(3)) {
        // A word that is no raw value of ItemStatus is passed over without an error, so a misspelt
        // status leaves the item as block() made it.
        if (const auto status = Json::fromRawValue<ItemStatus>(word))
            planItem.status = *status;
    }
    return planItem;
}

// Keeps the given order, which the tests rely on where two items start at the same time.
QList<PlanItem> items(const QStringList &descriptions)
{
    QList<PlanItem> result;
    for (const QString &description : descriptions)
        result.append(item(description));
    return result;
}

// The estimate is in seconds: the default 1800 is half an hour.
OpenTask task(const QString &id, const QString &title, double estimate = 1800)
{
    OpenTask t;
    t.id = id;
    t.title = title;
    t.estimate = estimate;
    return t;
}

// "id<-item" per option, with " suspended 09:00 45" for suspended ones.
QStringList described(const QList<CheckInForm::Option> &options)
{
    // One line per option, so a failed comparison shows readable text. A suspended task with an
    // estimate of 2700 that starts at 07:30 reads "x<-x suspended 07:30 45", as 2700 / 60 is 45.
    QStringList lines;
    for (const CheckInForm::Option &option : options) {
        QString line = option.id + u"<-"_s + option.item.id;
        if (option.suspended) {
            line += u" suspended "_s + DayFixture::clock(option.item.start, today.calendar()) + u' '
                + QString::number(option.item.duration / 60);
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

class TestCheckInForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldOpenWithTodaysCheckInOrFreshValues_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("wakeDefault");
        QTest::addColumn<QString>("storedDay");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<int>("wokeAt");
        QTest::addColumn<QStringList>("mustDo");
        QTest::addColumn<HealthAnswer>("answer");

        const QStringList four { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        // The wake time is the current time rounded to the nearest five minutes: 06:02 is minute
        // 362 and gives 360, while 06:03 in the next row is 363 and gives 365.
        QTest::newRow("06:02 rounds down")
            << u"06:02"_s << 390 << QString() << false << 360 << QStringList() << HealthAnswer::Good;
        QTest::newRow("06:03 rounds up") << u"06:03"_s << 390 << QString() << false << 365 << QStringList()
                                         << HealthAnswer::Good;
        // 05:12 is minute 312, 78 minutes before the usual 390. That is too far ahead to be taken
        // as the wake time, so the usual one is used.
        QTest::newRow("too early takes the usual time")
            << u"05:12"_s << 390 << QString() << false << 390 << QStringList() << HealthAnswer::Good;
        // 09:31 is minute 571, which rounds to 570, exactly 180 minutes after the usual time.
        // Lateness is thus allowed more room than earliness.
        QTest::newRow("three hours late is still near")
            << u"09:31"_s << 390 << QString() << false << 570 << QStringList() << HealthAnswer::Good;
        // 23:58 is minute 1438. The nearest five would be 1440, which is already the next day, so
        // the result stays at 1435.
        QTest::newRow("midnight caps at the last minute")
            << u"23:58"_s << 1320 << QString() << false << 1435 << QStringList() << HealthAnswer::Good;
        // A check-in stored for today wins over the clock: 10:00 would give 600, but the stored
        // 455 is used. Its four must-dos are all kept, although the form lets the user choose only
        // three.
        QTest::newRow("today's check-in as stored, four must-dos")
            << u"10:00"_s << 390 << today.key() << false << 455 << four << HealthAnswer::Good;
        QTest::newRow("yesterday's check-in is ignored")
            << u"06:02"_s << 390 << yesterday.key() << false << 360 << QStringList() << HealthAnswer::Good;
        QTest::newRow("a sick user is asked whether still sick")
            << u"06:02"_s << 390 << QString() << true << 360 << QStringList() << HealthAnswer::StillSick;
    }
    void shouldOpenWithTodaysCheckInOrFreshValues()
    {
        QFETCH(QString, now);
        QFETCH(int, wakeDefault);
        QFETCH(QString, storedDay);
        QFETCH(bool, sick);
        QFETCH(int, wokeAt);
        QFETCH(QStringList, mustDo);
        QFETCH(HealthAnswer, answer);
        StoredState state;
        state.settings.wakeDefault = wakeDefault;
        // Differs from the stored 1400, so the check on sleepAt shows which source was used.
        state.settings.sleepDefault = 1350;
        // The rows for today and yesterday store the same answers under different day keys, so the
        // key alone decides whether they are used.
        if (!storedDay.isEmpty())
            state.checkIn = CheckIn { storedDay, 455, 1400, Energy::High, { u"a"_s, u"b"_s, u"c"_s, u"d"_s }, {} };
        if (sick)
            state.health = HealthState { HealthStatus::sick(yesterday.key(), SickSeverity::Heavy), false, {} };

        const CheckInForm::Values values = CheckInForm::initialValues(state, today.at(now), today.calendar());

        const bool stored = storedDay == today.key();
        QCOMPARE(values.wokeAt, wokeAt);
        QCOMPARE(values.sleepAt, stored ? 1400 : 1350);
        QCOMPARE(values.energy, stored ? Energy::High : Energy::Normal);
        QCOMPARE(values.mustDo, mustDo);
        QCOMPARE(values.healthAnswer, answer);
        // A healthy user has no answer about work yet, which is different from false.
        QCOMPARE(values.canWork, sick ? std::optional<bool>(false) : std::nullopt);
    }

    // The direction is in the text key and the number is the plain distance: 415 and 365 both give
    // 25 against 390.
    void shouldNoteTheWakeTimeAgainstTheUsualOne()
    {
        QCOMPARE(CheckInForm::wokeNote(390, 390), (CheckInForm::TextRef { u"checkin.woke.same"_s, {} }));
        QCOMPARE(CheckInForm::wokeNote(415, 390), (CheckInForm::TextRef { u"checkin.woke.later"_s, { 25 } }));
        QCOMPARE(CheckInForm::wokeNote(365, 390), (CheckInForm::TextRef { u"checkin.woke.earlier"_s, { 25 } }));
    }

    void shouldOfferOpenTasksOnceThenSuspendedOnes_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<OpenTask>>("deferred");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("expected");

        // The sort has to be stable: b and c both start at 10:00 and stay in the order of the
        // plan.
        QTest::newRow("by start, equal starts in plan order")
            << QStringList { u"b 10:00 30"_s, u"a 09:00 30"_s, u"c 10:00 30"_s } << QList<OpenTask>() << QStringList()
            << QStringList { u"a<-a"_s, u"b<-b"_s, u"c<-c"_s };
        // A "#" with digits after it marks a chunk and is cut from the identifier. T#2 and T#1
        // become one option T, which carries T#1 because it starts first.
        QTest::newRow("chunks once at the earliest")
            << QStringList { u"T#2 14:00 30"_s, u"T#1 09:00 30"_s, u"U 11:00 30"_s } << QList<OpenTask>()
            << QStringList() << QStringList { u"T<-T#1"_s, u"U<-U"_s };
        QTest::newRow("digits of other scripts are chunk numbers")
            << QStringList { u"T#\u0663 09:00 30"_s, u"T#\u096A 10:00 30"_s } << QList<OpenTask>() << QStringList()
            << QStringList { u"T<-T#\u0663"_s };
        // Without digits right to the end, the tail belongs to the identifier, so these are two
        // separate tasks.
        QTest::newRow("an empty or non-numeric tail is kept")
            << QStringList { u"T# 09:00 30"_s, u"T#1a 10:00 30"_s } << QList<OpenTask>() << QStringList()
            << QStringList { u"T#<-T#"_s, u"T#1a<-T#1a"_s };
        QTest::newRow("rests, done and skipped are left out")
            << QStringList { u"rest:1 08:00 15"_s, u"a 09:00 30 done"_s, u"b 10:00 30 skipped"_s, u"c 11:00 30"_s }
            << QList<OpenTask>() << QStringList() << QStringList { u"c<-c"_s };
        // Deferred tasks are matched to the skipped list by title. "Later" isn't in that list, and
        // "Dup" is, but its identifier a is already offered by the plan. That leaves x, which
        // comes last even though its 07:30 is earlier than 09:00.
        QTest::newRow("suspended last, starting now with the estimate")
            << QStringList { u"a 09:00 30"_s }
            << QList<OpenTask> { task(u"x"_s, u"Sport"_s, 2700), task(u"y"_s, u"Later"_s), task(u"a"_s, u"Dup"_s) }
            << QStringList { u"Sport"_s, u"Dup"_s } << QStringList { u"a<-a"_s, u"x<-x suspended 07:30 45"_s };
    }
    void shouldOfferOpenTasksOnceThenSuspendedOnes()
    {
        QFETCH(QStringList, items);
        QFETCH(QList<OpenTask>, deferred);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, expected);
        DayPlan plan;
        // The fetched list named items hides the helper function, hence the qualified name.
        plan.items = tst_checkinform::items(items);
        plan.deferred = deferred;
        plan.sickSkipped = skipped;

        const QList<CheckInForm::Option> options = CheckInForm::options(plan, today.at(u"07:30"));

        QCOMPARE(described(options), expected);
        // The lines from described() leave out title, status and source keys, so they are checked
        // here. The title can be fixed because x is the only suspended option in the table.
        for (const CheckInForm::Option &option : options) {
            if (option.suspended) {
                QCOMPARE(option.item.title, u"Sport"_s);
                QCOMPARE(option.item.status, ItemStatus::Open);
                QVERIFY(option.item.sourceKeys.isEmpty());
            }
        }
    }

    void shouldChooseAtMostThree_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("expected");

        const QStringList three { u"a"_s, u"b"_s, u"c"_s };
        const QStringList four { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        QTest::newRow("adds below three") << QStringList { u"a"_s } << u"b"_s << QStringList { u"a"_s, u"b"_s };
        // At the limit an unknown identifier returns the list unchanged, while one already chosen
        // can still be removed, as the next row shows.
        QTest::newRow("a fourth does nothing") << three << u"x"_s << three;
        QTest::newRow("deselecting at three") << three << u"b"_s << QStringList { u"a"_s, u"c"_s };
        QTest::newRow("four stored: adding does nothing") << four << u"x"_s << four;
        QTest::newRow("four stored: deselecting works") << four << u"a"_s << QStringList { u"b"_s, u"c"_s, u"d"_s };
        // One call removes one entry: a, b, a becomes b, a.
        QTest::newRow("the first of two equal ones goes")
            << QStringList { u"a"_s, u"b"_s, u"a"_s } << u"a"_s << QStringList { u"b"_s, u"a"_s };
    }
    void shouldChooseAtMostThree()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, id);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckInForm::toggled(chosen, id), expected);
    }

    void shouldDropMustDosThatNameNothingAnyMore_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("openTasks");
        QTest::addColumn<QStringList>("expected");

        // Options leave out done and skipped items, and "gone" is in neither the plan nor the open
        // tasks, so only "open" still names something.
        QTest::newRow("done, skipped and deleted ones drop out")
            << QStringList { u"done"_s, u"skipped"_s, u"gone"_s, u"open"_s }
            << QStringList { u"done 09:00 30 done"_s, u"skipped 10:00 30 skipped"_s, u"open 11:00 30"_s }
            << QStringList() << QStringList { u"open"_s };
        // The choice is compared with the option's identifier T, not with the item's T#1.
        QTest::newRow("a chunked task stays under its own identifier")
            << QStringList { u"T"_s } << QStringList { u"T#1 09:00 30"_s } << QStringList() << QStringList { u"T"_s };
        // The plan is empty here, so "waiting" survives through the list of open tasks alone.
        QTest::newRow("an open task that is not offered stays")
            << QStringList { u"waiting"_s, u"gone"_s } << QStringList() << QStringList { u"waiting"_s }
            << QStringList { u"waiting"_s };
    }
    void shouldDropMustDosThatNameNothingAnyMore()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, items);
        QFETCH(QStringList, openTasks);
        QFETCH(QStringList, expected);
        DayPlan plan;
        plan.items = tst_checkinform::items(items);
        QList<OpenTask> tasks;
        for (const QString &id : openTasks)
            tasks.append(task(id, id));

        const QStringList live
            = CheckInForm::liveMustDos(chosen, CheckInForm::options(plan, today.at(u"07:30")), tasks);

        QCOMPARE(live, expected);
    }

    // Drafting doesn't correct the answers: a sleep time of 300 before the wake time of 400 and a
    // list of four must-dos both go through unchanged.
    void shouldDraftTheAnswersAsTheyStand()
    {
        CheckInForm::Values values;
        values.wokeAt = 400;
        values.sleepAt = 300;
        values.energy = Energy::Low;
        values.mustDo = { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        values.healthAnswer = HealthAnswer::Recovered; // left over: a healthy user is asked how they are
        values.canWork = false;

        const CheckIn draft = CheckInForm::draft(values, today.key());
        const HealthState health = CheckInForm::draftHealth(HealthState {}, values, today.key());

        QCOMPARE(draft, (CheckIn { today.key(), 400, 300, Energy::Low, values.mustDo, {} }));
        QCOMPARE(health, HealthState {});
        // For a healthy user this answer does change the state: the sickness starts on the day
        // whose key is passed in.
        values.healthAnswer = HealthAnswer::Sick;
        QCOMPARE(CheckInForm::draftHealth(HealthState {}, values, today.key()),
            (HealthState { HealthStatus::sick(today.key(), SickSeverity::Heavy), false, {} }));
    }

    void shouldListThePreviewByStartWithoutSkipped()
    {
        DayPlan preview;
        // The skipped item is dropped although it starts first, the done one stays, and c comes
        // before b because equal starts keep the order of the plan.
        preview.items = items({ u"c 11:00 30"_s, u"a 09:00 30 done"_s, u"s 08:00 30 skipped"_s, u"b 11:00 30"_s });

        QStringList ids;
        for (const PlanItem &row : CheckInForm::rows(preview))
            ids.append(row.id);

        QCOMPARE(ids, (QStringList { u"a"_s, u"c"_s, u"b"_s }));
    }

    void shouldCountRowsThatMoveOrChangeLength_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("preview");
        QTest::addColumn<int>("changed");

        QTest::newRow("nothing moves") << QStringList { u"a 09:00 30"_s } << QStringList { u"a 09:00 30"_s } << 0;
        QTest::newRow("a new start") << QStringList { u"a 09:00 30"_s } << QStringList { u"a 09:30 30"_s } << 1;
        QTest::newRow("a new length") << QStringList { u"a 09:00 30"_s } << QStringList { u"a 09:00 45"_s } << 1;
        QTest::newRow("status alone does not count")
            << QStringList { u"a 09:00 30"_s } << QStringList { u"a 09:00 30 done"_s } << 0;
        // Rows are paired by identifier. "gone" has no row in the preview and "new" has no current
        // item, so neither has anything to be compared with.
        QTest::newRow("new and vanished items do not count") << QStringList { u"a 09:00 30"_s, u"gone 10:00 30"_s }
                                                             << QStringList { u"a 09:00 30"_s, u"new 10:00 30"_s } << 0;
        // The preview's 12:00 is compared with the first a, at 09:00, and counts as moved. Pairing
        // it with the last one would give 0.
        QTest::newRow("the first of a doubled identifier counts")
            << QStringList { u"a 09:00 30"_s, u"a 12:00 30"_s } << QStringList { u"a 12:00 30"_s } << 1;
    }
    void shouldCountRowsThatMoveOrChangeLength()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, preview);
        QFETCH(int, changed);
        DayPlan plan;
        plan.items = items(preview);
        // The preview goes through rows() first, so skipped items are gone before anything is
        // counted.
        QCOMPARE(CheckInForm::changeCount(CheckInForm::rows(plan), items(current)), changed);
    }
};

} // namespace tst_checkinform

// Starts a QCoreApplication rather than a GUI one, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_checkinform::TestCheckInForm)
#include "tst_checkinform.moc"
