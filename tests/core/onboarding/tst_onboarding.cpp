/*
 * Follows an onboarding draft from opening, through edits, to the settings, goals, routines and
 * recap rows that come out of it. OnboardingDraft::begin builds the draft from settings, routines,
 * an installed check, an optional start step and a blank goal; the tests then edit its fields
 * directly and call the finishing functions. Text lookup, installed apps and the goal's creation
 * time are all passed in, so the results do not depend on the machine or the clock. Order is
 * checked wherever a list is produced, since selections are sets and carry none.
 */
#include "onboarding/BlockedAppSuggestions.h"
#include "onboarding/OnboardingDraft.h"
#include "onboarding/OnboardingRecap.h"
#include "onboarding/OnboardingSetup.h"
#include "onboarding/RoutineTemplates.h"
#include "transitions/CodingTools.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_onboarding {

namespace {

// The id alone decides whether a routine counts as an adopted template; the other fields give it
// content of its own to compare.
Routine own(const QString &id, const QString &title = u"Eigene"_s)
{
    Routine r;
    r.id = id;
    r.title = title;
    r.category = Category::Family;
    r.duration = 600;
    return r;
}

QList<Routine> routines(const QStringList &ids)
{
    QList<Routine> list;
    for (const QString &id : ids)
        list.append(own(id));
    return list;
}

QStringList idsOf(const QList<Routine> &list)
{
    QStringList ids;
    for (const Routine &r : list)
        ids.append(r.id);
    return ids;
}

// Expected selections are listed in rows as string lists and turned into sets here, so their order
// in a row has no meaning.
QSet<QString> set(const QStringList &ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// The fixed time makes two goals built with the same id equal, which the comparisons with blank()
// rely on.
Goal blank(const QString &id = u"G1"_s)
{
    return OnboardingDraft::blankGoal(id, QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
}

// The list is captured by value because callers pass temporaries that would be gone by the time
// the predicate runs.
OnboardingDraft::Installed installedOnly(const QStringList &ids)
{
    return [ids](const QString &id) { return ids.contains(id); };
}

// Answers each lookup with the key and its arguments joined by "|", so a test sees exactly which
// values were passed, independent of any translation.
UiTexts echo()
{
    UiTexts texts;
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts { key };
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return parts.join(u'|');
    };
    return texts;
}

} // namespace

// The onboarding's pure rules: the templates, the suggestions, the draft from opening to what
// finishing writes, and the recap.
class TestOnboarding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldOfferTheTemplatesInTheirOrderWithLocalizedTexts()
    {
        // Ignores the second argument, so a title that bypassed the lookup would show up without
        // the "en:" prefix.
        const auto english = [](const QString &key, const QString &) { return u"en:"_s + key; };
        const QList<Routine> templates = RoutineTemplates::all(english);
        // The index lookups below depend on this order: 1 is lunch, 2 is walk, 4 is learning, 5 is
        // reading.
        QCOMPARE(idsOf(templates),
            (QStringList {
                u"stretch"_s, u"lunch"_s, u"walk"_s, u"sport"_s, u"learning"_s, u"reading"_s, u"journal"_s }));
        QCOMPARE(templates.at(2).title, u"en:routine.template.walk"_s);
        QCOMPARE(templates.at(2).firstStep, std::optional(u"en:routine.template.walk.firstStep"_s));
        // The first step is optional, and lunch has none; code reading it must check first.
        QVERIFY(!templates.at(1).firstStep);
        QCOMPARE(templates.at(4).weekdays, RoutineTemplates::workdays());
        // German defaults without a table
        const Routine lunch = RoutineTemplates::all(CoreTexts::germanDefault).at(1);
        QCOMPARE(lunch.title, u"Mittagessen"_s);
        QCOMPARE(lunch.duration, 2700.0);
        QCOMPARE(lunch.category, Category::Pause);
        QCOMPARE((std::pair { lunch.windowStart, lunch.windowEnd }), (std::pair { 720, 840 }));
        const Routine reading = RoutineTemplates::all(CoreTexts::germanDefault).at(5);
        QCOMPARE(reading.anchor, RoutineAnchor::BeforeSleep);
        // With the BeforeSleep anchor the window starts at 90 and ends at 0, so start <= end does
        // not hold for every template.
        QCOMPARE((std::pair { reading.windowStart, reading.windowEnd }), (std::pair { 90, 0 }));
    }

    void shouldSuggestEachApplicationOnce_data()
    {
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QStringList>("expected");
        // The chat app leads, the catalogue follows in its own order, and the remaining two come
        // last.
        QTest::newRow("plain") << QStringList { u"a"_s, u"b"_s }
                               << QStringList { u"com.openai.chat"_s, u"a"_s, u"b"_s, u"com.tinyspeck.slackmacgap"_s,
                                      u"com.microsoft.teams2"_s };
        // The first occurrence wins: the chat is already placed at the front, the second "a" is
        // dropped, and Teams keeps its catalogue position, leaving only Slack to append.
        QTest::newRow("repeats and the chat in the catalogue")
            << QStringList { u"a"_s, u"com.openai.chat"_s, u"a"_s, u"com.microsoft.teams2"_s }
            << QStringList { u"com.openai.chat"_s, u"a"_s, u"com.microsoft.teams2"_s, u"com.tinyspeck.slackmacgap"_s };
    }
    void shouldSuggestEachApplicationOnce()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(QStringList, expected);
        QCOMPARE(BlockedAppSuggestions::around(catalogue), expected);
        // Ties the parameterless form to the real catalogue, so both go through the same ordering
        // and duplicate rules.
        QCOMPARE(BlockedAppSuggestions::all(), BlockedAppSuggestions::around(CodingTools::allBundleIDs()));
    }

    void shouldStartWithTheAdoptedTemplates_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new user") << QStringList {} << true << QStringList { u"lunch"_s };
        // Adopted templates replace the lunch default, and "mine" is left out because it is no
        // template id.
        QTest::newRow("routines but never finished")
            << QStringList { u"walk"_s, u"mine"_s, u"sport"_s } << true << QStringList { u"walk"_s, u"sport"_s };
        // Without the fresh flag nothing is preselected, so a re-run does not push lunch on
        // someone who has no routines.
        QTest::newRow("re-run without routines") << QStringList {} << false << QStringList {};
    }
    void shouldStartWithTheAdoptedTemplates()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, fresh);
        QFETCH(QStringList, expected);
        QCOMPARE(OnboardingSetup::initialRoutineSelection(routines(existing), fresh), set(expected));
    }

    void shouldAppendOnlyChosenTemplatesNotYetThere_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing chosen") << QStringList { u"mine"_s } << QStringList {} << QStringList { u"mine"_s };
        // Existing routines stay in front, and choosing walk again does not add a second one.
        QTest::newRow("walk already there") << QStringList { u"walk"_s } << QStringList { u"walk"_s, u"lunch"_s }
                                            << QStringList { u"walk"_s, u"lunch"_s };
        // The choice arrives as a set, so the order of the added routines comes from the template
        // list.
        QTest::newRow("template order") << QStringList {} << QStringList { u"journal"_s, u"stretch"_s, u"sport"_s }
                                        << QStringList { u"stretch"_s, u"sport"_s, u"journal"_s };
    }
    void shouldAppendOnlyChosenTemplatesNotYetThere()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, expected);
        QCOMPARE(idsOf(OnboardingSetup::routines(routines(existing), set(chosen), CoreTexts::germanDefault)), expected);
    }

    void shouldKeepTheUsersOwnRoutineOfATemplatesId()
    {
        const QList<Routine> existing { own(u"sport"_s, u"Klettern"_s) };
        const QList<Routine> after = OnboardingSetup::routines(existing, { u"sport"_s }, CoreTexts::germanDefault);
        // Whole routines are compared here, not just ids, so overwriting the title "Klettern" with
        // the template's would fail.
        QCOMPARE(after, existing);
    }

    void shouldOpenTheDraft_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("selected");
        const QString zed = u"dev.zed.Zed"_s;
        const QString slack = u"com.tinyspeck.slackmacgap"_s;
        const QString chat = u"com.openai.chat"_s;
        // The offer follows the suggestion order, not the installed order: Slack is listed first
        // as installed but comes after Zed.
        QTest::newRow("new user: every installed suggestion")
            << false << QStringList {} << QStringList { slack, zed } << QStringList { zed, slack }
            << QStringList { zed, slack };
        // An existing blocked list switches off the preselection of suggestions: Zed is offered
        // but not ticked. The blocked app comes first although it is not installed.
        QTest::newRow("new user with a blocked list")
            << false << QStringList { u"org.example.Game"_s } << QStringList { zed }
            << QStringList { u"org.example.Game"_s, zed } << QStringList { u"org.example.Game"_s };
        // Slack is both blocked and suggested; it keeps its place from the blocked list and is not
        // offered a second time.
        QTest::newRow("re-run: the blocked list, first and once")
            << true << QStringList { slack } << QStringList { chat, slack } << QStringList { slack, chat }
            << QStringList { slack };
        QTest::newRow("re-run without blocked apps")
            << true << QStringList {} << QStringList { zed } << QStringList { zed } << QStringList {};
        // A blocked app that is not installed must still be offered and selected, or finishing
        // would drop it from the blocked list.
        QTest::newRow("blocked but not installed")
            << false << QStringList { u"com.example.Gone"_s } << QStringList {} << QStringList { u"com.example.Gone"_s }
            << QStringList { u"com.example.Gone"_s };
    }
    void shouldOpenTheDraft()
    {
        QFETCH(bool, done);
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, selected);
        DaySettings settings;
        settings.onboardingDone = done;
        settings.blockedBundleIDs = blocked;
        // With no start step given the draft opens on Welcome, which is checked below.
        const OnboardingDraft draft
            = OnboardingDraft::begin(settings, {}, installedOnly(installed), std::nullopt, blank());
        QCOMPARE(draft.offeredApps, offered);
        QCOMPARE(draft.appSelection, set(selected));
        QCOMPARE(draft.step, OnboardingStep::Welcome);
        QCOMPARE(draft.times, settings);
        // No routines are passed in, so the lunch default depends on onboardingDone alone.
        QCOMPARE(draft.routineSelection, done ? QSet<QString> {} : QSet<QString> { u"lunch"_s });
        QCOMPARE(draft.goal, blank());
    }

    void shouldMoveWithinTheSteps_data()
    {
        QTest::addColumn<OnboardingStep>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<OnboardingStep>("to");
        QTest::newRow("forward") << OnboardingStep::Welcome << 1 << OnboardingStep::Times;
        QTest::newRow("back") << OnboardingStep::Goal << -1 << OnboardingStep::Routines;
        // Moving past either end stays on the end step instead of wrapping or leaving the enum's
        // range.
        QTest::newRow("first clamps") << OnboardingStep::Welcome << -1 << OnboardingStep::Welcome;
        QTest::newRow("last clamps") << OnboardingStep::Done << 1 << OnboardingStep::Done;
    }
    void shouldMoveWithinTheSteps()
    {
        QFETCH(OnboardingStep, from);
        QFETCH(int, delta);
        QFETCH(OnboardingStep, to);
        OnboardingDraft draft = OnboardingDraft::begin({}, {}, {}, from, blank());
        draft.goal.title = u"Spanisch"_s;
        draft.move(delta);
        QCOMPARE(draft.step, to);
        // Moving changes the step only; what has been typed into the goal survives going back and
        // forth.
        QCOMPARE(draft.goal.title, u"Spanisch"_s);
    }

    void shouldDiscardTheGoalOnlyWhenItsStepIsSkipped()
    {
        OnboardingDraft draft = OnboardingDraft::begin({}, {}, {}, OnboardingStep::Goal, blank());
        draft.goal.title = u"Spanisch"_s;
        draft.goalPatterns = u"spanisch"_s;
        // Skipping the goal step swaps in the goal given by the caller and clears the patterns, so
        // half-typed answers are not stored. The caller has to supply a fresh goal on every skip,
        // used or not.
        draft.skip(blank(u"G2"_s));
        QCOMPARE(draft.step, OnboardingStep::Apps);
        QCOMPARE(draft.goal, blank(u"G2"_s));
        QVERIFY(draft.goalPatterns.isEmpty());
        // on the ai step skip only moves on
        draft.step = OnboardingStep::Ai;
        draft.goal.title = u"Lesen"_s;
        // G3 is ignored here because the current step is not Goal, so the title typed earlier
        // stays.
        draft.skip(blank(u"G3"_s));
        QCOMPARE(draft.step, OnboardingStep::Done);
        QCOMPARE(draft.goal.title, u"Lesen"_s);
    }

    void shouldWriteTheAnswersOverTheCurrentSettings()
    {
        DaySettings opened;
        // Neither app is installed, yet both are offered because they are blocked; the draft
        // therefore offers Slack, the game, then Zed.
        opened.blockedBundleIDs = { u"com.tinyspeck.slackmacgap"_s, u"org.example.Game"_s };
        OnboardingDraft draft
            = OnboardingDraft::begin(opened, {}, installedOnly({ u"dev.zed.Zed"_s }), std::nullopt, blank());
        draft.times.wakeDefault = 420;
        draft.times.workdays = { 2, 3, 4, 5 };
        draft.times.hardMode = false; // not a field of the times page
        // Leaves out Slack, which was blocked when the draft opened, and adds Zed.
        draft.appSelection = { u"dev.zed.Zed"_s, u"org.example.Game"_s };
        // settings changed on a later page meanwhile stay
        DaySettings current = opened;
        current.providerOrder = { LLMProvider::Gemini };
        // The current settings are the base and the draft's answers are laid over them, so the
        // provider order changed after opening survives.
        const DaySettings written = draft.finishedSettings(current);
        QCOMPARE(written.wakeDefault, 420);
        QCOMPARE(written.workdays, (QSet<int> { 2, 3, 4, 5 }));
        // Unticking removes Slack. The selection is a set, so the list order comes from the
        // offered apps: the game before Zed.
        QCOMPARE(written.blockedBundleIDs, (QStringList { u"org.example.Game"_s, u"dev.zed.Zed"_s }));
        QVERIFY(written.onboardingDone);
        // The draft's false is not copied; the value comes from the current settings, where it was
        // left at its default.
        QVERIFY(written.hardMode);
        QCOMPARE(written.providerOrder, QList<LLMProvider> { LLMProvider::Gemini });
    }

    void shouldStoreACleanedGoalOnce_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("existingIDs");
        QTest::addColumn<int>("count");
        QTest::newRow("new goal") << u"  Spanisch lernen "_s << QStringList {} << 1;
        // A title that is blank after trimming drops the whole goal, even though patterns were
        // entered.
        QTest::newRow("blank title dropped") << u" \n "_s << QStringList {} << 0;
        // The draft's goal has the id G1 as well, so finishing twice leaves one goal rather than
        // two.
        QTest::newRow("same id not twice") << u"Spanisch lernen"_s << QStringList { u"G1"_s } << 1;
    }
    void shouldStoreACleanedGoalOnce()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, existingIDs);
        QFETCH(int, count);
        OnboardingDraft draft = OnboardingDraft::begin({}, {}, {}, std::nullopt, blank());
        draft.goal.title = title;
        // Splitting at the commas gives three pieces; the middle one is blank after trimming and
        // is discarded, leaving two patterns.
        draft.goalPatterns = u"spanisch, , vokabeln"_s;
        QList<Goal> existing;
        for (const QString &id : existingIDs)
            existing.append(blank(id));
        const QList<Goal> goals = draft.finishedGoals(existing);
        QCOMPARE(goals.size(), count);
        // Only the row that stores a new goal can be checked for cleaned content; first() also
        // needs a non-empty list.
        if (existingIDs.isEmpty() && count == 1) {
            QCOMPARE(goals.first().title, u"Spanisch lernen"_s);
            QCOMPARE(goals.first().patterns, (QStringList { u"spanisch"_s, u"vokabeln"_s }));
        }
    }

    void shouldRecapWhatFinishingStores()
    {
        OnboardingDraft draft = OnboardingDraft::begin({}, routines({ u"walk"_s }), {}, std::nullopt, blank());
        draft.times.wakeDefault = 420;
        // Times are minutes from midnight and may run past 1440: 1500 - 1440 = 60, shown as 01:00,
        // just as 420 is shown as 07:00.
        draft.times.sleepDefault = 1500;
        // Three are chosen but walk already exists, so the recap counts the 2 routines that
        // finishing would add.
        draft.routineSelection = { u"walk"_s, u"lunch"_s, u"sport"_s };
        draft.appSelection = { u"a"_s };
        const QList<RecapRow> rows = OnboardingRecap::rows(draft, echo());
        // The goal title is still blank, so there is no goal row. The working hours were not
        // edited and come from the default settings.
        QCOMPARE(rows,
            (QList<RecapRow> { { u"sun.max"_s, u"onboarding.done.day|07:00|01:00"_s },
                { u"briefcase"_s, u"onboarding.done.work|08:00|17:00"_s },
                { u"repeat"_s, u"onboarding.done.routines|2"_s }, { u"lock"_s, u"onboarding.done.apps|1"_s } }));
        draft.goal.title = u" Spanisch "_s;
        // The goal row goes in at index 3, ahead of the apps row, and shows the trimmed title, as
        // it would be stored.
        QCOMPARE(
            OnboardingRecap::rows(draft, echo()).at(3), (RecapRow { u"scope"_s, u"onboarding.done.goal|Spanisch"_s }));
    }
};

} // namespace tst_onboarding

// Runs without any application object, so code under test here must not need an event loop or
// application-wide state.
QTEST_APPLESS_MAIN(tst_onboarding::TestOnboarding)
#include "tst_onboarding.moc"
