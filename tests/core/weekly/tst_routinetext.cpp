#include "weekly/GoalText.h"
#include "weekly/RoutineText.h"
#include "weekly/WeeklyEdits.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_routinetext {

namespace {

// Shows which key was asked for and with what, so a row names the rule it expects.
UiTexts echo()
{
    UiTexts texts;
    // Joins key and arguments with a bar. An argument that is itself a looked-up text brings its
    // own bars along, so a window from 30 to 90 minutes reads as one flat chain of keys and
    // numbers.
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts { key };
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return parts.join(u'|');
    };
    return texts;
}

// Start and end are minutes whose meaning depends on the anchor: from midnight for the clock,
// after waking, or back from bedtime. The id is the same each time, so a test with two routines
// has to change one.
Routine routine(RoutineAnchor anchor, int start, int end, QSet<int> weekdays = {}, std::optional<int> every = {})
{
    Routine r;
    r.id = u"r"_s;
    r.title = u"Lesen"_s;
    r.anchor = anchor;
    r.windowStart = start;
    r.windowEnd = end;
    r.weekdays = std::move(weekdays);
    r.everyNthDay = every;
    return r;
}

} // namespace

// None of the slots needs a clock, a file or a window: dates are fixed in the tests and texts come
// from the lookup above.
class TestRoutineText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Weekdays are numbered from Sunday as 1 to Saturday as 7, so 2 to 6 are the workdays. The
    // texts nevertheless list the week from Monday, which puts Sunday last.
    void shouldTellTheRepetition_data()
    {
        QTest::addColumn<QSet<int>>("weekdays");
        QTest::addColumn<std::optional<int>>("every");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no days") << QSet<int> {} << std::optional<int>() << u"routines.daily"_s;
        QTest::newRow("all seven") << QSet<int> { 1, 2, 3, 4, 5, 6, 7 } << std::optional<int>() << u"routines.daily"_s;
        QTest::newRow("workdays") << QSet<int> { 2, 3, 4, 5, 6 } << std::optional<int>() << u"routines.weekdays"_s;
        // A QSet has no order of its own, so the wording has to sort the days. The scrambled
        // numbers here are a reminder of that.
        QTest::newRow("monday to thursday") << QSet<int> { 5, 2, 4, 3 } << std::optional<int>()
                                            << u"weekday.short.2, weekday.short.3, weekday.short.4, weekday.short.5"_s;
        QTest::newRow("weekend saturday first")
            << QSet<int> { 1, 7 } << std::optional<int>() << u"weekday.short.7, weekday.short.1"_s;
        // Differs from the empty set: days were given, but none is known, so the text is empty
        // rather than daily.
        QTest::newRow("only unknown numbers") << QSet<int> { 0, 9 } << std::optional<int>() << QString();
        // An interval hides the weekdays completely, even when both are set.
        QTest::newRow("interval wins") << QSet<int> { 2, 4 } << std::optional<int>(3) << u"routines.every|3"_s;
        // An interval of one keeps the interval wording and is not turned into daily.
        QTest::newRow("interval of one") << QSet<int> {} << std::optional<int>(1) << u"routines.every|1"_s;
    }
    void shouldTellTheRepetition()
    {
        QFETCH(QSet<int>, weekdays);
        QFETCH(std::optional<int>, every);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::frequency(routine(RoutineAnchor::Clock, 0, 0, weekdays, every), echo()), expected);
    }

    // Hours are used for whole hours and from two hours up, otherwise minutes. So 60 gives 1 hour,
    // but 90 and 119 stay in minutes, and 121 becomes 2:01 with the minutes padded to two digits.
    // Zero divides evenly by 60 and still reads as minutes, and a negative value passes through as
    // it is.
    void shouldTellDurations_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << u"routines.duration.min|0"_s;
        QTest::newRow("negative") << -5 << u"routines.duration.min|-5"_s;
        QTest::newRow("45") << 45 << u"routines.duration.min|45"_s;
        QTest::newRow("one hour") << 60 << u"routines.duration.hours|1"_s;
        QTest::newRow("three hours") << 180 << u"routines.duration.hours|3"_s;
        QTest::newRow("90") << 90 << u"routines.duration.min|90"_s;
        QTest::newRow("119") << 119 << u"routines.duration.min|119"_s;
        QTest::newRow("121") << 121 << u"routines.duration.hours|2:01"_s;
        QTest::newRow("150") << 150 << u"routines.duration.hours|2:30"_s;
    }
    void shouldTellDurations()
    {
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::duration(minutes, echo()), expected);
    }

    // Each anchor has its own wording, and the two relative ones have a shorter form when the
    // window touches the waking or sleeping end.
    void shouldTellTheWindowByItsAnchor_data()
    {
        QTest::addColumn<RoutineAnchor>("anchor");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clock") << RoutineAnchor::Clock << 540 << 1020 << u"09:00\u201317:00"_s;
        // Times wrap at midnight: 1440 minutes read as 00:00, and in the next row 1500 - 1440 = 60
        // reads as 01:00.
        QTest::newRow("whole day") << RoutineAnchor::Clock << 0 << 1440 << u"00:00\u201300:00"_s;
        QTest::newRow("past midnight") << RoutineAnchor::Clock << 1380 << 1500 << u"23:00\u201301:00"_s;
        // A start of 0 means right after waking, so just the end is told.
        QTest::newRow("first after waking")
            << RoutineAnchor::AfterWake << 0 << 60 << u"routines.window.afterWake.first|routines.duration.hours|1"_s;
        QTest::newRow("after waking")
            << RoutineAnchor::AfterWake << 30 << 90
            << u"routines.window.afterWake|routines.duration.min|30|routines.duration.min|90"_s;
        // Here the end is the one that is 0, because the minutes count back from sleep and the
        // larger number comes first.
        QTest::newRow("last before sleep")
            << RoutineAnchor::BeforeSleep << 60 << 0 << u"routines.window.beforeSleep.last|routines.duration.hours|1"_s;
        QTest::newRow("before sleep")
            << RoutineAnchor::BeforeSleep << 120 << 30
            << u"routines.window.beforeSleep|routines.duration.hours|2|routines.duration.min|30"_s;
    }
    void shouldTellTheWindowByItsAnchor()
    {
        QFETCH(RoutineAnchor, anchor);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::window(routine(anchor, start, end), echo()), expected);
    }

    // A title needs at least one visible character, and the window must not run backwards for its
    // anchor.
    void shouldValidateTitleAndWindow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<RoutineAnchor>("anchor");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank title") << u" \t "_s << RoutineAnchor::Clock << 600 << 660 << false;
        QTest::newRow("line break alone") << u"\n"_s << RoutineAnchor::Clock << 600 << 660 << false;
        // U+2028 is the Unicode line separator. It counts as blank just like the ordinary line
        // breaks.
        QTest::newRow("line breaks and blanks") << u" \r\n\u2028 "_s << RoutineAnchor::Clock << 600 << 660 << false;
        QTest::newRow("trailing blank") << u"Lesen "_s << RoutineAnchor::Clock << 600 << 660 << true;
        // Equal ends are allowed, so the order check must not be a strict one.
        QTest::newRow("clock equal ends") << u"Lesen"_s << RoutineAnchor::Clock << 600 << 600 << true;
        QTest::newRow("clock backwards") << u"Lesen"_s << RoutineAnchor::Clock << 600 << 540 << false;
        QTest::newRow("after waking backwards") << u"Lesen"_s << RoutineAnchor::AfterWake << 60 << 30 << false;
        // Before sleep the order flips: 60 to 30 minutes before bed runs forward in time, while 30
        // to 60 would run backwards.
        QTest::newRow("before sleep far to near") << u"Lesen"_s << RoutineAnchor::BeforeSleep << 60 << 30 << true;
        QTest::newRow("before sleep near to far") << u"Lesen"_s << RoutineAnchor::BeforeSleep << 30 << 60 << false;
    }
    void shouldValidateTitleAndWindow()
    {
        QFETCH(QString, title);
        QFETCH(RoutineAnchor, anchor);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, valid);
        Routine r = routine(anchor, start, end);
        r.title = title;
        QCOMPARE(RoutineText::isValid(r), valid);
    }

    // Saving an editor lays the form onto the record as stored now: what changed meanwhile
    // outside the form (the row's switch, the steps banked at the day change) stays.
    void shouldSaveRoutineFormOntoStoredRoutine_data()
    {
        // The stored and the drafted switch differ in two rows, once each way, so that neither
        // always on nor always off could pass.
        QTest::addColumn<bool>("storedEnabled");
        QTest::addColumn<bool>("draftEnabled");
        QTest::addColumn<QString>("draftTitle");
        QTest::addColumn<QString>("savedTitle");
        QTest::newRow("switched off while open") << false << true << u"Lesen"_s << u"Lesen"_s;
        QTest::newRow("switched on while open") << true << false << u"Lesen"_s << u"Lesen"_s;
        QTest::newRow("trailing blank kept") << true << true << u"Lesen "_s << u"Lesen "_s;
        // Each line break turns into one blank, with the pair \r\n counting as a single break. The
        // last break leaves a trailing blank, which stays, as in the row above.
        QTest::newRow("pasted line breaks") << true << true << u"Lesen\r\nim Park\n"_s << u"Lesen im Park "_s;
    }
    void shouldSaveRoutineFormOntoStoredRoutine()
    {
        QFETCH(bool, storedEnabled);
        QFETCH(bool, draftEnabled);
        QFETCH(QString, draftTitle);
        QFETCH(QString, savedTitle);
        // Stands first in the list to show that saving leaves the neighbours and the order alone.
        Routine other = routine(RoutineAnchor::Clock, 540, 1020);
        other.id = u"other"_s;
        Routine stored = routine(RoutineAnchor::Clock, 540, 1020);
        stored.enabled = storedEnabled;
        stored.action = ItemAction::url(u"https://example.org"_s);
        // Copying the stored routine gives the draft the same id, by which saving finds the record
        // to replace.
        Routine draft = stored;
        draft.enabled = draftEnabled;
        // The form knows nothing of the action, so a draft without one must not erase the stored
        // link.
        draft.action.reset();
        draft.title = draftTitle;
        draft.anchor = RoutineAnchor::AfterWake;
        draft.windowStart = 30;
        draft.windowEnd = 90;
        draft.everyNthDay = 3;
        draft.firstStep = u"Buch holen"_s;

        const auto saved = WeeklyEdits::savedRoutines({ other, stored }, draft);
        // The result may be empty, so this check has to come before it is dereferenced.
        QVERIFY(saved);
        QCOMPARE(saved->size(), 2);
        QCOMPARE(saved->at(0), other);
        const Routine &result = saved->at(1);
        // The stored switch wins, whatever the draft says.
        QCOMPARE(result.enabled, storedEnabled);
        QCOMPARE(result.action, stored.action);
        QCOMPARE(result.title, savedTitle);
        QCOMPARE(result.anchor, RoutineAnchor::AfterWake);
        QCOMPARE(result.windowStart, 30);
        QCOMPARE(result.windowEnd, 90);
        QCOMPARE(result.everyNthDay, std::optional<int>(3));
        QCOMPARE(result.firstStep, std::optional<QString>(u"Buch holen"_s));
    }
    // A routine deleted while its editor was open must not come back. The result is empty, where a
    // goal in the same position would be added.
    void shouldNotSaveRoutineThatIsGone()
    {
        Routine gone = routine(RoutineAnchor::Clock, 540, 1020);
        gone.id = u"gone"_s;
        QVERIFY(!WeeklyEdits::savedRoutines({ routine(RoutineAnchor::Clock, 540, 1020) }, gone));
    }

    // The columns are qint64, and Qt Test checks the type of each value against its column at run
    // time. A plain 12 would be an int and abort the test, hence the casts.
    void shouldSaveGoalFormOntoStoredGoal_data()
    {
        QTest::addColumn<qint64>("storedSteps");
        QTest::addColumn<qint64>("draftSteps");
        QTest::addColumn<QString>("draftTitle");
        QTest::addColumn<QString>("savedTitle");
        QTest::newRow("steps banked while open") << qint64(12) << qint64(9) << u"Marathon"_s << u"Marathon"_s;
        QTest::newRow("nothing banked") << qint64(9) << qint64(9) << u"Marathon"_s << u"Marathon"_s;
        QTest::newRow("pasted line break inside")
            << qint64(9) << qint64(9) << u"Marathon\nlaufen"_s << u"Marathon laufen"_s;
    }
    void shouldSaveGoalFormOntoStoredGoal()
    {
        QFETCH(qint64, storedSteps);
        QFETCH(qint64, draftSteps);
        QFETCH(QString, draftTitle);
        QFETCH(QString, savedTitle);
        const QDateTime opened(QDate(2026, 3, 1), QTime(23, 50), Qt::UTC);
        Goal stored;
        stored.id = u"g"_s;
        stored.title = u"Lauf"_s;
        stored.steps = storedSteps;
        // One day later than the start in the draft, so the comparison further down tells which of
        // the two was kept. It has to be the stored one.
        stored.start = opened.addDays(1);
        Goal draft = stored;
        draft.steps = draftSteps;
        draft.start = opened;
        draft.title = draftTitle;
        draft.why = u"Gesund"_s;
        draft.payoff = u"Urlaub"_s;
        draft.percent = 40;
        draft.deadline = opened.addMonths(3);
        // The patterns arrive as one line of text. Splitting at the comma and dropping the blank
        // after it turns "Laufen, Joggen" into two entries.
        const Goal cleaned = draft.cleaned(u"Laufen, Joggen"_s);

        const QList<Goal> saved = WeeklyEdits::savedGoals({ stored }, cleaned);
        QCOMPARE(saved.size(), 1);
        // In the first row 12 steps are stored and the draft still holds 9. Taking the draft would
        // lose the 3 steps banked while the form was open.
        QCOMPARE(saved.first().steps, storedSteps);
        QCOMPARE(saved.first().start, stored.start);
        QCOMPARE(saved.first().title, savedTitle);
        QCOMPARE(saved.first().why, u"Gesund"_s);
        QCOMPARE(saved.first().payoff, std::optional<QString>(u"Urlaub"_s));
        QCOMPARE(saved.first().percent, 40);
        QCOMPARE(saved.first().deadline, draft.deadline);
        QCOMPARE(saved.first().patterns, QStringList({ u"Laufen"_s, u"Joggen"_s }));
    }
    // An id not found among the stored goals counts as new: the goal goes to the end and the
    // others stay as they are.
    void shouldAppendGoalWithoutStoredTwin()
    {
        Goal kept;
        kept.id = u"a"_s;
        Goal fresh;
        fresh.id = u"b"_s;
        fresh.title = u"Neu"_s;
        const QList<Goal> saved = WeeklyEdits::savedGoals({ kept }, fresh);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0), kept);
        QCOMPARE(saved.at(1), fresh);
    }

    // The deadline and praise texts every view shows alike.
    void shouldWordDeadlinesAndPraise_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Praise>("praise");
        QTest::addColumn<QString>("expected");
        // Minutes are told in hours with the decimal mark of the language: 90 / 60 = 1.5, written
        // 1,5 in German. Whole hours have no decimals, so 120 gives 2.
        QTest::newRow("reading in German") << u"de"_s << Praise::readingWeek(90) << u"praise.readingWeek|1,5"_s;
        QTest::newRow("family whole hours") << u"en"_s << Praise::familyMore(120) << u"praise.familyMore|2"_s;
        QTest::newRow("goal steps") << u"en"_s << Praise::goalSteps(u"Lauf"_s, 12) << u"praise.goalSteps|Lauf|12"_s;
    }
    void shouldWordDeadlinesAndPraise()
    {
        QFETCH(QString, language);
        QFETCH(Praise, praise);
        QFETCH(QString, expected);
        UiTexts texts = echo();
        // Set after the lookup is built: it decides the decimal mark of the praise and the form of
        // the date below, not the key that is looked up.
        texts.locale = QLocale(language);
        QCOMPARE(PraiseText::line(praise, texts), expected);

        const Calendar berlin(QTimeZone("Europe/Berlin"));
        Goal goal;
        // Without a deadline the goal is worded as ongoing and no date is formatted.
        QCOMPARE(GoalText::due(goal, texts, berlin), u"goal.ongoing"_s);
        // 23:30 UTC is already the next day in Berlin.
        goal.deadline = QDateTime(QDate(2026, 6, 1), QTime(23, 30), Qt::UTC);
        // Berlin is two hours ahead of UTC in June, so 23:30 on 1 June is 01:30 on 2 June. A date
        // taken in UTC would be a day early.
        QCOMPARE(GoalText::due(goal, texts, berlin),
            language == u"de"_s ? u"goal.due|2. Juni 2026"_s : u"goal.due|June 2, 2026"_s);
    }
};

} // namespace tst_routinetext

// Runs without any application object, so a test added here must not depend on an event loop or on
// application settings.
QTEST_APPLESS_MAIN(tst_routinetext::TestRoutineText)
#include "tst_routinetext.moc"
