// Fixed events in the plan and the settled items of the previous plan of the day.

#include "PlannerFixture.h"
#include "RecordMetaTypes.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_plannerfixed {

using PlannerFixture::Day;

namespace {

// Returns a reference into plan.items, so the plan has to outlive its use. Calling it on
// day.plan() directly works inside one QCOMPARE, because the temporary plan lives until the end of
// that full expression. An unknown id ends the whole program through qFatal, so the end iterator
// is never dereferenced.
const PlanItem &itemNamed(const DayPlan &plan, const QString &id)
{
    const auto found
        = std::find_if(plan.items.cbegin(), plan.items.cend(), [&](const PlanItem &item) { return item.id == id; });
    if (found == plan.items.cend())
        qFatal("no item %s in the plan", qPrintable(id));
    return *found;
}

// The same meeting from the calendar (10:00, one hour) and from the task service (10:00, 90
// minutes, a title that differs in case and punctuation).
Day meetingFromTwoSources()
{
    // The order of the two calls matters: index 0 of fixedEvents is the calendar copy and index 1
    // the service copy, and the test of merged details reaches them by these indices.
    Day day;
    day.event(u"cal1"_s, u"Team-Meeting"_s, u"10:00", 60);
    day.event(u"y1"_s, u"team meeting!"_s, u"10:00", 90, ItemSource::Yarvo);
    return day;
}

} // namespace

// Each test fills a Day, lets the planner run through day.plan() and compares the result as text:
// one timeline line per item with its time, id and marks, one line per logged change. Replan tests
// first keep a plan with replanAt, then set marks on it, then alter the input and plan again, so
// what survives can only come from the previous plan.
class TestPlannerFixed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two events merge when title, ignoring case and punctuation, and start agree and their
    // sources differ. The rows vary one of these conditions at a time, then cover the edges of the
    // day, must-dos and sick days.
    void shouldPlaceFixedEvents_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("changes");

        // The merged item keeps the id and title of the first event and the later of the two ends:
        // 10:00 plus 90 minutes gives 11:30, not the calendar's 11:00.
        QTest::newRow("same meeting from two sources")
            << meetingFromTwoSources() << QStringList { u"10:00-11:30 cal1"_s }
            << QStringList { u"merged Team-Meeting appleCalendar:cal1+yarvo:y1"_s };
        {
            // Title, start and length are all equal here, yet both events stay, since one calendar
            // may really hold two such entries.
            Day day;
            day.event(u"a"_s, u"Standup"_s, u"09:00", 15);
            day.event(u"b"_s, u"Standup"_s, u"09:00", 15);
            QTest::newRow("same source never merges")
                << day << QStringList { u"09:00-09:15 a"_s, u"09:00-09:15 b"_s } << QStringList();
        }
        {
            // Starts must be equal, not merely close. The overlapping events both stay, as fixed
            // events are not moved out of each other's way.
            Day day;
            day.event(u"a"_s, u"Standup"_s, u"09:00", 15);
            day.event(u"b"_s, u"Standup"_s, u"09:01", 15, ItemSource::Yarvo);
            QTest::newRow("a minute apart")
                << day << QStringList { u"09:00-09:15 a"_s, u"09:01-09:16 b"_s } << QStringList();
        }
        {
            // A merged item can still take in a further source. The shorter Google copy (10:30)
            // does not shrink the end of 11:30, and the logged keys are in alphabetical order
            // although g1 was added last.
            Day day = meetingFromTwoSources();
            day.event(u"g1"_s, u"Team Meeting"_s, u"10:00", 30, ItemSource::Google);
            QTest::newRow("third source")
                << day << QStringList { u"10:00-11:30 cal1"_s }
                << QStringList { u"merged Team-Meeting appleCalendar:cal1+google:g1+yarvo:y1"_s };
        }
        {
            // Only b and y merge: e has the title but starts at 08:00, a has the start but another
            // title. The end of b moves from 09:30 to 09:45. The second service event z stays
            // separate, although it matches b as well.
            Day day;
            day.event(u"e"_s, u"Review"_s, u"08:00", 30, ItemSource::Google);
            day.event(u"a"_s, u"Standup"_s, u"09:00", 15);
            day.event(u"b"_s, u"Review"_s, u"09:00", 30);
            day.event(u"y"_s, u"Review"_s, u"09:00", 45, ItemSource::Yarvo);
            day.event(u"z"_s, u"Review"_s, u"09:00", 15, ItemSource::Yarvo);
            QTest::newRow("the first match of another source among equal starts")
                << day << QStringList { u"08:00-08:30 e"_s, u"09:00-09:15 a"_s, u"09:00-09:45 b"_s, u"09:00-09:15 z"_s }
                << QStringList { u"merged Review appleCalendar:b+yarvo:y"_s };
        }
        {
            // The second event already carries the key of the first, so the merge brings no new
            // key. The end still moves to 11:30, but no change is logged.
            Day day;
            day.event(u"cal1"_s, u"Team-Meeting"_s, u"10:00", 60);
            day.event(u"y1"_s, u"Team-Meeting"_s, u"10:00", 90, ItemSource::Yarvo).sourceKeys
                = { u"appleCalendar:cal1"_s };
            QTest::newRow("duplicate without new key") << day << QStringList { u"10:00-11:30 cal1"_s } << QStringList();
        }
        {
            // Times may lie outside the day: -01:00 is 23:00 of the day before, and 24:00 is the
            // next midnight. An event reaching into the day keeps its early start, one running out
            // of it is cut at 00:00 (23:30 plus 120 minutes would be 01:30), and those wholly
            // outside are dropped.
            Day day;
            day.event(u"late"_s, u"Nachtschicht"_s, u"-01:00", 120);
            day.event(u"long"_s, u"Party"_s, u"23:30", 120, ItemSource::AppleCalendar, Category::Family);
            day.event(u"yesterday"_s, u"Gestern"_s, u"-03:00", 60);
            day.event(u"tomorrow"_s, u"Morgen"_s, u"24:00", 60);
            QTest::newRow("events around midnight")
                << day << QStringList { u"23:00-01:00 late"_s, u"23:30-00:00 long"_s } << QStringList();
            // The first row holds its own copy of the day, so this check-in affects only the
            // second row. Bedtime at 01:00 moves the cut of the late event to 01:00, but the event
            // starting at 24:00 still belongs to tomorrow.
            day.checkIn(u"07:00", u"01:00");
            QTest::newRow("cut at the end of a late night")
                << day << QStringList { u"23:00-01:00 late"_s, u"23:30-01:00 long"_s } << QStringList();
        }
        {
            // The must-do names a source key, not an item id: e1 matches through its key although
            // its own id differs. An event without any keys is planned normally and is simply no
            // must-do.
            Day day;
            day.checkIn(u"06:30", u"22:30", Energy::Normal, { u"yarvo:y7"_s });
            day.event(u"e1"_s, u"Arzt"_s, u"15:00", 30).sourceKeys = { u"yarvo:y7"_s };
            day.event(u"e2"_s, u"Ohne Schlüssel"_s, u"16:00", 30).sourceKeys.clear();
            QTest::newRow("must-do by source key")
                << day << QStringList { u"15:00-15:30 e1 must"_s, u"16:00-16:30 e2"_s } << QStringList();
        }
        {
            // Without workdays the sick day adds no rests of its own, so the only rest is the one
            // taking over the appointment's slot. The meeting is not of the body category and
            // stays.
            Day day;
            day.sick(SickSeverity::Light);
            day.input.settings.workdays = {};
            day.event(u"e1"_s, u"Physio"_s, u"15:00", 45, ItemSource::AppleCalendar, Category::Body);
            day.event(u"e2"_s, u"Meeting"_s, u"16:00", 30);
            QTest::newRow("body appointment becomes rest on sick day")
                << day << QStringList { u"15:00-15:45 rest:e1@2026-03-02"_s, u"16:00-16:30 e2"_s }
                << QStringList { u"removed Physio sick"_s };
        }
        {
            // Merging comes before the sick-day replacement: the rest lasts until 16:00, the
            // merged end, instead of 15:45, and there is one rest, named after the first event.
            Day day;
            day.sick(SickSeverity::Light);
            day.input.settings.workdays = {};
            day.event(u"cal1"_s, u"Yoga"_s, u"15:00", 45, ItemSource::AppleCalendar, Category::Body);
            day.event(u"y1"_s, u"Yoga"_s, u"15:00", 60, ItemSource::Yarvo, Category::Body);
            QTest::newRow("merged appointment replaced by rest logs its merge")
                << day << QStringList { u"15:00-16:00 rest:cal1@2026-03-02"_s }
                << QStringList { u"merged Yoga appleCalendar:cal1+yarvo:y1"_s, u"removed Yoga sick"_s };
        }
    }
    void shouldPlaceFixedEvents()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, changes);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(PlannerFixture::changes(plan), changes);
        // Every row also checks this rule: events are fixed, while a rest put in place of an
        // appointment has the routine source and is not.
        for (const PlanItem &item : plan.items)
            QCOMPARE(item.isFixed, item.source != ItemSource::Routine);
    }

    void shouldMergeDetailsKeepingFirstEventsValues()
    {
        // Given the calendar copy with a location and the service copy with a location and notes.
        Day day = meetingFromTwoSources();
        ItemDetails calendar;
        calendar.location = u"Raum 1"_s;
        day.input.fixedEvents[0].details = calendar;
        ItemDetails service;
        service.location = u"Raum 2"_s;
        service.notes = u"Agenda"_s;
        day.input.fixedEvents[1].details = service;
        // Only the second event is a must-do, so the check below proves that the mark passes to
        // the merged item.
        day.input.fixedEvents[1].isMustDo = true;
        // When planned, then the first event keeps its own values and takes the missing ones.
        const PlanItem merged = day.plan().items.front();
        QCOMPARE(merged.details->location, std::optional<QString>(u"Raum 1"_s));
        QCOMPARE(merged.details->notes, std::optional<QString>(u"Agenda"_s));
        QVERIFY(merged.isMustDo);
        QCOMPARE(merged.source, ItemSource::AppleCalendar);
    }

    void shouldGiveRestTheLocalisedTitle()
    {
        Day day;
        day.sick(SickSeverity::Heavy);
        day.input.settings.workdays = {}; // no rests of a sick workday
        day.event(u"e1"_s, u"Physio"_s, u"15:00", 45, ItemSource::AppleCalendar, Category::Body);
        // Stands in for the translation lookup: it gets a key and the German text, and hands the
        // German back for keys it does not know.
        const auto english = [](const QString &key, const QString &german) {
            return key == u"health.restInstead"_s ? u"Rest"_s : german;
        };
        const PlanItem rest = day.plan(english).items.front();
        QCOMPARE(rest.title, u"Rest"_s);
        QCOMPARE(rest.category, Category::Pause);
        QCOMPARE(rest.source, ItemSource::Routine);
        // The rest is known by its own id alone and does not inherit the key of the appointment it
        // replaces.
        QCOMPARE(rest.sourceKeys, QStringList { rest.id });
        // Planning without a translation function yields the German text.
        QCOMPARE(day.plan().items.front().title, u"Ausruhen"_s);
    }

    void shouldKeepUsersMarkOnEventThroughReplans_data()
    {
        QTest::addColumn<ItemStatus>("mark");
        QTest::newRow("done") << ItemStatus::Done;
        QTest::newRow("skipped") << ItemStatus::Skipped;
    }
    void shouldKeepUsersMarkOnEventThroughReplans()
    {
        QFETCH(ItemStatus, mark);
        // Given a meeting the user marked in the plan of the day.
        Day day = meetingFromTwoSources();
        // replanAt has to come before mark: it keeps the plan made so far as the previous plan,
        // which is where the mark is set.
        day.replanAt(u"10:30");
        day.mark(u"cal1"_s, mark);
        // When replanned, then the mark stays.
        QCOMPARE(itemNamed(day.plan(), u"cal1"_s).status, mark);
        // And the same event in tomorrow's plan starts open.
        Day tomorrow(QDate(2026, 3, 3));
        // Tomorrow gets the very same previous plan and an event with the same id, so only the
        // differing day can keep the mark from being carried over.
        tomorrow.input.previous = day.input.previous;
        tomorrow.event(u"cal1"_s, u"Team-Meeting"_s, u"10:00", 60);
        QCOMPARE(itemNamed(tomorrow.plan(), u"cal1"_s).status, ItemStatus::Open);
    }

    // A plan saved while a series' occurrence was named by its day hands its mark to the day's
    // first occurrence, now named by its start, and is not kept beside it.
    void shouldCarryTheMarkOfAnOccurrenceNamedByItsDay()
    {
        // All occurrences share this key, so the key alone cannot tell which one was marked. The
        // planned times are in Berlin, an hour ahead of UTC in March: 12:00 is T110000Z and 18:00
        // is T170000Z.
        const QString key = u"appleCalendar:pill"_s;
        Day day;
        day.event(key + u"@2026-03-02"_s, u"Tabletten"_s, u"12:00", 5).sourceKeys = { key };
        day.replanAt(u"12:30");
        day.mark(key + u"@2026-03-02"_s, ItemStatus::Done);
        // The old name now lives only in the previous plan, as if the calendar had begun to
        // deliver new ids between two plans.
        day.input.fixedEvents.clear();
        day.event(key + u"@20260302T110000Z"_s, u"Tabletten"_s, u"12:00", 5).sourceKeys = { key };
        day.event(key + u"@20260302T170000Z"_s, u"Tabletten"_s, u"18:00", 5).sourceKeys = { key };
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()),
            (QStringList { u"12:00-12:05 appleCalendar:pill@20260302T110000Z done"_s,
                u"18:00-18:05 appleCalendar:pill@20260302T170000Z"_s }));
    }

    // An appointment already done is history: falling sick later in the day neither turns it into
    // a rest nor lists it as left out.
    void shouldLeaveDoneBodyAppointmentOnSickDay()
    {
        Day day;
        day.event(u"e1"_s, u"Physio"_s, u"09:00", 45, ItemSource::AppleCalendar, Category::Body);
        day.replanAt(u"10:00");
        day.mark(u"e1"_s, ItemStatus::Done);
        day.sick(SickSeverity::Heavy);
        day.input.settings.workdays = {};
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), QStringList { u"09:00-09:45 e1 done"_s });
        QVERIFY(plan.sickSkipped.isEmpty());
    }

    void shouldKeepEndedBlocksWhileOwnerExists_data()
    {
        QTest::addColumn<bool>("ownersExist");
        QTest::addColumn<QStringList>("timeline");
        QTest::newRow("owners still there")
            << true << QStringList { u"07:00-07:30 routine:r1@2026-03-02"_s, u"09:00-10:00 t1"_s };
        QTest::newRow("owners deleted") << false << QStringList();
    }
    void shouldKeepEndedBlocksWhileOwnerExists()
    {
        QFETCH(bool, ownersExist);
        QFETCH(QStringList, timeline);
        // Given a routine block and a task chunk that ended open before 11:00.
        Day day;
        day.routine(u"r1"_s, u"Kaffee"_s, 30, u"07:00", u"08:00");
        day.task(u"t1"_s, u"Bericht"_s, 60).firstStep = u"Gliederung"_s;
        // Holds 08:00 to 09:00 so that the task lands at 09:00. It is removed after replanAt,
        // which leaves only the routine block and the chunk to be judged.
        day.event(u"e0"_s, u"Block"_s, u"08:00", 60);
        day.replanAt(u"11:00");
        day.input.fixedEvents.clear();
        if (!ownersExist) {
            day.input.routines.clear();
            day.input.openTasks.clear();
        }
        // When replanned, then they stay visible as missed only while routine and task exist.
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()), timeline);
    }

    void shouldKeepSettledItemsWhateverOwner()
    {
        // Given a done chunk whose task is gone and a skipped rest of a former sick day.
        Day day;
        // Planned from 08:00 to 09:00 and marked done at 08:30, so the block is kept although its
        // end is still ahead.
        day.task(u"t1"_s, u"Bericht"_s, 60);
        day.replanAt(u"08:30");
        day.mark(u"t1"_s, ItemStatus::Done);
        day.input.openTasks.clear();
        // Added by hand to the previous plan, since the day is not sick and planning would not
        // create such a rest.
        PlanItem rest = DayFixture::block(day, u"rest:1@2026-03-02"_s, u"12:00", 15, ItemStatus::Skipped);
        rest.source = ItemSource::Routine;
        day.input.previous->items.append(rest);
        // When replanned, then both stay as they were.
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()),
            (QStringList { u"08:00-09:00 t1 done"_s, u"12:00-12:15 rest:1@2026-03-02 skipped"_s }));
    }
};

} // namespace tst_plannerfixed

// Provides main with a core application only, as no window is needed. The moc include must follow
// the class, because Q_OBJECT stands in a source file rather than a header.
QTEST_GUILESS_MAIN(tst_plannerfixed::TestPlannerFixed)
#include "tst_plannerfixed.moc"
