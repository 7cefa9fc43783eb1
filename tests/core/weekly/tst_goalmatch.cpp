/*
 * Tests how a plan item is assigned to at most one goal and how done items become step counts. The
 * order of precedence is a goal purpose stored for the title, then a pattern found in the title,
 * then the first goal of the item's category that has no usable patterns. Reminders are left out
 * before any of this. The counting test builds on the same assignment and checks that the count
 * for one goal agrees with the count for all goals at once.
 */
#include "weekly/GoalMatch.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_goalmatch {

namespace {

Goal goal(const QString &id, Category category, const QStringList &patterns)
{
    Goal g;
    g.id = id;
    g.title = u"Goal "_s + id;
    g.category = category;
    g.patterns = patterns;
    return g;
}

// Done is the default because other states do not count as steps; the counting test passes them
// explicitly.
PlanItem item(const QString &id, const QString &title, Category category, ItemStatus status = ItemStatus::Done)
{
    PlanItem i;
    i.id = id;
    i.title = title;
    i.category = category;
    i.status = status;
    return i;
}

} // namespace

class TestGoalMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindGoalOfItem_data()
    {
        QTest::addColumn<QString>("itemID");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Category>("category");
        QTest::addColumn<QString>("purposeGoal"); // goal purpose stored for the title; empty: none
        QTest::addColumn<QString>("expected"); // goal id; empty: no goal

        // Goals in order: "run" (body, pattern "push-ups"), "cafe" (family, pattern "cafe"),
        // "write" (focus, pattern "deep work"), "learn" (learning, blank patterns only),
        // "learn2" (learning, no patterns), "body" (body, no patterns).
        QTest::newRow("reminder counts for nothing")
            << u"reminder:R1"_s << u"Push-Ups"_s << Category::Body << QString() << QString();
        QTest::newRow("pattern ignores case")
            << u"a"_s << u"Push-Ups morgens"_s << Category::Focus << QString() << u"run"_s;
        QTest::newRow("pattern ignores diacritics")
            << u"a"_s << u"Café-Runde"_s << Category::Focus << QString() << u"cafe"_s;
        // The hyphen is not treated as a blank, so "deep work" is not found. Sales has no goal
        // here, which keeps the category fallback from hiding the miss.
        QTest::newRow("pattern searched in the title as written")
            << u"a"_s << u"Deep-Work"_s << Category::Sales << QString() << QString();
        QTest::newRow("goal purpose beats earlier goal's pattern")
            << u"a"_s << u"Push-Ups"_s << Category::Body << u"write"_s << u"write"_s;
        // An unknown goal id does not end the search; it goes on with the patterns and finds
        // "push-ups".
        QTest::newRow("purpose naming a deleted goal is ignored")
            << u"a"_s << u"Push-Ups"_s << Category::Body << u"gone"_s << u"run"_s;
        QTest::newRow("later goal's pattern beats earlier category")
            << u"a"_s << u"Deep Work"_s << Category::Learning << QString() << u"write"_s;
        // "learn" holds just whitespace patterns, so it qualifies for the fallback and wins over
        // "learn2" by coming first.
        QTest::newRow("blank patterns count as none")
            << u"a"_s << u"Vokabeln"_s << Category::Learning << QString() << u"learn"_s;
        // "run" is also a body goal and comes earlier, but it has a real pattern that does not
        // match, so the fallback passes over it.
        QTest::newRow("category fallback to first goal without patterns")
            << u"a"_s << u"Spaziergang"_s << Category::Body << QString() << u"body"_s;
        QTest::newRow("no goal of that category")
            << u"a"_s << u"Angebot"_s << Category::Sales << QString() << QString();
    }
    void shouldFindGoalOfItem()
    {
        QFETCH(QString, itemID);
        QFETCH(QString, title);
        QFETCH(Category, category);
        QFETCH(QString, purposeGoal);
        QFETCH(QString, expected);
        const QList<Goal> goals { goal(u"run"_s, Category::Body, { u"push-ups"_s }),
            goal(u"cafe"_s, Category::Family, { u"cafe"_s }), goal(u"write"_s, Category::Focus, { u" deep work "_s }),
            goal(u"learn"_s, Category::Learning, { u"  "_s, u"\n"_s }), goal(u"learn2"_s, Category::Learning, {}),
            goal(u"body"_s, Category::Body, {}) };
        QMap<QString, BlockPurpose> purposes;
        // Purposes are looked up by the key derived from the title, not by item id, so the entry
        // must be built with purposeKey.
        if (!purposeGoal.isEmpty())
            purposes.insert(BlockPurpose::purposeKey(title), BlockPurpose::forGoal(purposeGoal));

        const std::optional<Goal> found = GoalMatch::goal(item(itemID, title, category), goals, purposes);

        QCOMPARE(found ? found->id : QString(), expected);
    }

    void shouldLetPatternDecideWhenPurposeIsNotGoal()
    {
        // The item below is in Focus and the goal in Body, so the category cannot produce this
        // match; the pattern alone must.
        const QList<Goal> goals { goal(u"run"_s, Category::Body, { u"Gym"_s }) };
        const QMap<QString, BlockPurpose> purposes { { BlockPurpose::purposeKey(u"Gym Abend"), BlockPurpose::none() } };

        QCOMPARE(GoalMatch::goal(item(u"a"_s, u"Gym Abend"_s, Category::Focus), goals, purposes)->id, u"run"_s);
    }

    void shouldCountOnlyDoneItemsOfGoal()
    {
        const QList<Goal> goals { goal(u"run"_s, Category::Body, { u"Lauf"_s }), goal(u"a"_s, Category::Body, {}),
            goal(u"b"_s, Category::Body, {}) };
        DayPlan plan;
        // Items 1 and 2 match "Lauf" and give "run" two steps, the second despite its Focus
        // category. Items 3 and 4 match too but are open and skipped, and the reminder is left
        // out. Items 5 and 6 match no pattern and both fall to "a", so "b", second in line for
        // Body, gets none.
        plan.items = { item(u"1"_s, u"Laufen"_s, Category::Body), item(u"2"_s, u"Lauftreff"_s, Category::Focus),
            item(u"3"_s, u"Laufen"_s, Category::Body, ItemStatus::Open),
            item(u"4"_s, u"Laufen"_s, Category::Body, ItemStatus::Skipped),
            item(u"reminder:x"_s, u"Laufschuhe"_s, Category::Body), item(u"5"_s, u"Gym"_s, Category::Body),
            item(u"6"_s, u"Yoga"_s, Category::Body) };

        QCOMPARE(GoalMatch::stepsToday(goals[0], goals, plan, {}), 2);
        QCOMPARE(GoalMatch::stepsToday(goals[1], goals, plan, {}), 2);
        QCOMPARE(GoalMatch::stepsToday(goals[2], goals, plan, {}), 0);
        // All goals at once count the same.
        const QHash<QString, int> all = GoalMatch::stepsTodayByGoal(goals, plan, {});
        // value() returns 0 for a missing id, so the comparison holds for "b" whether or not the
        // hash has an entry for it.
        for (const Goal &g : goals)
            QCOMPARE(all.value(g.id), GoalMatch::stepsToday(g, goals, plan, {}));
    }
};

} // namespace tst_goalmatch

QTEST_GUILESS_MAIN(tst_goalmatch::TestGoalMatch)
#include "tst_goalmatch.moc"
