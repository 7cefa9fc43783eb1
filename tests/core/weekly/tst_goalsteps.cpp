/*
 * Tests the banking of a plan's done steps into the stored state. One call to bank() adds the
 * day's steps to each goal's running total, writes the day's counts into the history and fills in
 * missing start dates. The last two depend on a readable plan day, which the later tests take
 * away.
 */
#include "DayFixture.h"
#include "StateBuilders.h"
#include "weekly/GoalStepBanking.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_goalsteps {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin

Goal goal(const QString &id, Category category, const QStringList &patterns, qint64 steps = 0)
{
    Goal g;
    g.id = id;
    g.title = id;
    g.category = category;
    g.patterns = patterns;
    g.steps = steps;
    return g;
}

PlanItem doneBlock(const QString &id, const QString &title, Category category)
{
    PlanItem i = item(id, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done);
    i.title = title;
    i.category = category;
    return i;
}

} // namespace

class TestGoalSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldBankStepsIntoGoalsAndHistory()
    {
        StoredState state = stateOn(today.key());
        Goal started = goal(u"run"_s, Category::Body, { u"Lauf"_s }, 10);
        // An existing start must survive banking, so this one lies well before the plan day.
        started.start = today.at(u"00:00").addDays(-20);
        state.goals
            = { started, goal(u"idle"_s, Category::Sales, { u"Akquise"_s }), goal(u"body"_s, Category::Body, {}) };
        state.plan.items = { doneBlock(u"a"_s, u"Laufen"_s, Category::Body),
            doneBlock(u"b"_s, u"Lauftreff"_s, Category::Body), doneBlock(u"c"_s, u"Yoga"_s, Category::Body),
            doneBlock(u"reminder:x"_s, u"Laufschuhe kaufen"_s, Category::Body) };
        // The record already holds 9 steps for "run". Banking must overwrite them with the 2
        // counted from the plan, not add up to 11.
        state.history.insert(today.key(), DayRecord { today.key(), {}, {}, 0, 0, 0, false, { { u"run"_s, 9 } } });

        GoalStepBanking::bank(state, today.calendar());

        // The total does grow by addition: 10 from before plus the two blocks matching "Lauf". The
        // reminder matches as well but is not counted.
        QCOMPARE(state.goals[0].steps, 12);
        QCOMPARE(state.goals[1].steps, 0);
        QCOMPARE(state.goals[2].steps, 1);
        QCOMPARE(state.history.value(today.key()).goalSteps,
            (QMap<QString, int> { { u"run"_s, 2 }, { u"body"_s, 1 } })); // replaced, no zero entries
        QCOMPARE(state.goals[0].start, started.start);
        const QDateTime dayStart = today.calendar().startOfDay(today.date());
        // A goal without a start gets the beginning of the plan day, even "idle", which has no
        // steps.
        QCOMPARE(state.goals[1].start, std::optional<QDateTime>(dayStart));
        QCOMPARE(state.goals[2].start, std::optional<QDateTime>(dayStart));
    }

    void shouldOnlyAddStepsWithoutPlanDay()
    {
        // Without a day key there is no date to file a record or a start under, but the done block
        // still counts towards the total.
        StoredState state = stateOn(QString());
        state.goals = { goal(u"g"_s, Category::Focus, {}) };
        state.plan.items = { doneBlock(u"a"_s, u"Write"_s, Category::Focus) };

        GoalStepBanking::bank(state, today.calendar());

        QCOMPARE(state.goals[0].steps, 1);
        QVERIFY(state.history.isEmpty());
        QVERIFY(!state.goals[0].start);
    }

    void shouldLeaveStartUnsetForUnreadableDay()
    {
        // The key is not empty but cannot be read as a date, so no start can be derived from it.
        StoredState state = stateOn(u"someday"_s);
        state.goals = { goal(u"g"_s, Category::Focus, {}) };

        GoalStepBanking::bank(state, today.calendar());

        QVERIFY(!state.goals[0].start);
        QVERIFY(state.history.isEmpty()); // no steps, so no record is made
    }
};

} // namespace tst_goalsteps

QTEST_GUILESS_MAIN(tst_goalsteps::TestGoalSteps)
#include "tst_goalsteps.moc"
