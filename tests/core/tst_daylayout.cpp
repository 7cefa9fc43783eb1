/*
 * Checks the numbers and texts behind a day's display: how a bar is divided among items, where a
 * moment falls on it, which hours a scale marks, and what the lines about an item say. Items and
 * moments come from one shared fixture day. Texts go through a lookup that echoes its key and
 * arguments, so the expectations do not depend on translations.
 */
#include "DayFixture.h"
#include "model/DayPlan.h"
#include "views/ItemLines.h"
#include "views/SegmentLayout.h"
#include "views/TimelineScale.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

// Items and moments are both taken from this day, so their distances are plain clock differences.
const Day today;

// Answers "key|argument|…" so the tests see which key was asked with which arguments.
UiTexts echoTexts(QLocale locale = QLocale(QLocale::German, QLocale::Germany))
{
    // The locale still formats dates, while the lookup replaces only the wording. A key without
    // arguments comes back alone, as "changes.none"; one with an argument comes back as
    // "changes.many|2".
    UiTexts texts;
    texts.locale = locale;
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts { key };
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return parts.join(u'|');
    };
    return texts;
}

} // namespace

class TestDayLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Five minutes weigh as ten, so the weights are 600 and 3600, 4200 in all. One gap of 10
    // leaves 300 of the 310: the first segment is about 42.86 long, and the second starts at about
    // 52.86 and is about 257.14 long.
    void shouldWeighSegmentsByDurationWithTenMinuteFloor()
    {
        const QList<PlanItem> items { block(today, u"short"_s, u"09:00", 5), block(today, u"long"_s, u"09:05", 60) };

        const SegmentLayout layout(items, 310, 10);

        QCOMPARE(layout.segments.size(), 2);
        QCOMPARE(layout.segments.at(0).id, u"short"_s);
        QCOMPARE(layout.segments.at(0).offset, 0.0);
        // Lengths are fractions, so they are compared with a small tolerance.
        QVERIFY(qAbs(layout.segments.at(0).length - 300.0 * 600 / 4200) < 1e-9);
        QVERIFY(qAbs(layout.segments.at(1).offset - (300.0 * 600 / 4200 + 10)) < 1e-9);
        QVERIFY(qAbs(layout.segments.at(1).length - 300.0 * 3600 / 4200) < 1e-9);
        QCOMPARE(layout.total, 310.0);
        QCOMPARE(layout.gap, 10.0);
    }

    void shouldLeaveNoRoomWhenGapsFillBar()
    {
        const QList<PlanItem> items { block(today, u"a"_s, u"09:00", 30), block(today, u"b"_s, u"10:00", 30),
            block(today, u"c"_s, u"11:00", 30) };

        // Two gaps of 10 already exceed the bar of 15. The room for segments stops at zero instead
        // of going negative, but the offsets still advance by the gaps, so the third lies at 20,
        // past the end.
        const SegmentLayout layout(items, 15, 10);

        QCOMPARE(layout.segments.at(2).length, 0.0);
        QCOMPARE(layout.segments.at(2).offset, 20.0);
        QVERIFY(SegmentLayout({}, 100, 4).segments.isEmpty());
    }

    void shouldPlaceMomentOnBar_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<double>("expected");
        // Three items on a bar of 200 with gaps of 10: a (09:00–10:00), a zero-length marker m at
        // 10:30 and b (11:00–12:00). Weights 3600, 600 and 3600 share the remaining 180.
        QTest::newRow("before the first item") << u"08:00"_s << 0.0;
        QTest::newRow("at the first start") << u"09:00"_s << 0.0;
        // The first segment is 180 * 3600 / 7800, about 83.08 long, and half of its hour lands at
        // about 41.54.
        QTest::newRow("half through the first item") << u"09:30"_s << 180.0 * 3600 / 7800 / 2;
        // A moment in a break is placed in the middle of the gap, however far the break has run:
        // 10:10 is a third of the way through, yet it gets 5 of the 10.
        QTest::newRow("in the break before the marker") << u"10:10"_s << 180.0 * 3600 / 7800 + 5;
        // With no duration the marker is already over at its own start, so the moment falls in the
        // middle of the gap after it: 83.08 + 10 + 13.85 + 5, about 111.92.
        QTest::newRow("exactly at the zero-length marker")
            << u"10:30"_s << 180.0 * 3600 / 7800 + 10 + 180.0 * 600 / 7800 + 5;
        // Moments outside the plan are held at the ends of the bar, 0 before it and 200 after it.
        QTest::newRow("at the last end") << u"12:00"_s << 200.0;
        QTest::newRow("after the last item") << u"13:00"_s << 200.0;
    }
    void shouldPlaceMomentOnBar()
    {
        QFETCH(QString, clock);
        QFETCH(double, expected);
        const QList<PlanItem> items { block(today, u"a"_s, u"09:00", 60), block(today, u"m"_s, u"10:30", 0),
            block(today, u"b"_s, u"11:00", 60) };
        const SegmentLayout layout(items, 200, 10);

        // The message carries the computed position, which QVERIFY2 would not show by itself.
        QVERIFY2(qAbs(layout.position(today.at(clock)) - expected) < 1e-9,
            qPrintable(QString::number(layout.position(today.at(clock)))));
    }

    void shouldMarkEveryHourOfScaleWithBothEnds()
    {
        const TimelineScale scale { today.at(u"08:00"), today.at(u"12:00"), 400 };

        const QList<QDateTime> hours = scale.hours();

        // Both ends count, so 08:00 to 12:00 gives five marks, not four. A scale that stops at
        // 08:59 has only the mark at its start.
        QCOMPARE(hours.size(), 5);
        QCOMPARE(hours.first(), today.at(u"08:00"));
        QCOMPARE(hours.last(), today.at(u"12:00"));
        QCOMPARE((TimelineScale { today.at(u"08:00"), today.at(u"08:59"), 10 }.hours().size()), 1);
    }

    void shouldRoundMinutesLeftUp_data()
    {
        QTest::addColumn<int>("secondsBeforeEnd");
        QTest::addColumn<int>("expected");
        // A started minute counts in full, so 61 seconds are 2 minutes and 60 seconds are 1. Once
        // the end has passed, the result stays at 0.
        QTest::newRow("61 seconds") << 61 << 2;
        QTest::newRow("60 seconds") << 60 << 1;
        QTest::newRow("at the end") << 0 << 0;
        QTest::newRow("after the end") << -30 << 0;
    }
    void shouldRoundMinutesLeftUp()
    {
        QFETCH(int, secondsBeforeEnd);
        QFETCH(int, expected);
        const PlanItem item = block(today, u"a"_s, u"09:00", 60);

        // The item ends at 10:00. A negative value in a row moves the moment past that end: -30
        // gives 10:00:30.
        QCOMPARE(ItemLines::minutesLeft(item, today.at(u"10:00").addSecs(-secondsBeforeEnd)), expected);
    }

    void shouldJoinDeadlineAndDetailOfItem_data()
    {
        QTest::addColumn<bool>("deadline");
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<std::optional<QString>>("calendarName");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        // The deadline comes first, as day and month without the year, and a middle dot joins it
        // to the detail.
        QTest::newRow("deadline and notes")
            << true << std::optional(u"call back"_s) << none << none << u"item.deadline|3. Okt. · call back"_s;
        // With no notes, location or calendar name, the line falls back to the label of the item's
        // source.
        QTest::newRow("only the source label") << false << none << none << none << u"source.quickInput"_s;
        QTest::newRow("location before calendar name")
            << false << none << std::optional(u"Room 4"_s) << std::optional(u"Work"_s) << u"Room 4"_s;
        QTest::newRow("calendar name") << false << none << none << std::optional(u"Work"_s) << u"Work"_s;
        // Notes that are present but empty still count as the detail, so the source label does not
        // step in.
        QTest::newRow("empty notes stay empty") << false << std::optional(QString()) << none << none << QString();
    }
    void shouldJoinDeadlineAndDetailOfItem()
    {
        QFETCH(bool, deadline);
        QFETCH(std::optional<QString>, notes);
        QFETCH(std::optional<QString>, location);
        QFETCH(std::optional<QString>, calendarName);
        QFETCH(QString, expected);
        PlanItem item = block(today, u"a"_s, u"09:00", 30);
        item.notes = notes;
        // Details are attached only when a row needs them, so the other rows also cover an item
        // that has none.
        if (deadline || location || calendarName) {
            ItemDetails details;
            details.location = location;
            details.calendarName = calendarName;
            // Late evening in Berlin is still the 3rd there, whatever the day in UTC.
            if (deadline)
                details.deadline = Day(QDate(2026, 10, 3)).at(u"23:30");
            item.details = details;
        }

        // The calendar is needed to turn the deadline, an instant, into a local date.
        QCOMPARE(ItemLines::detailLine(item, echoTexts(), today.calendar()), expected);
    }

    // The order of day and month follows the locale. The details hold nothing but a deadline here,
    // so the source label fills the second half.
    void shouldWriteDeadlineMonthFirstInEnglish()
    {
        PlanItem item = block(today, u"a"_s, u"09:00", 30);
        item.details = ItemDetails {};
        item.details->deadline = Day(QDate(2026, 10, 3)).at(u"09:00");

        QCOMPARE(
            ItemLines::detailLine(item, echoTexts(QLocale(QLocale::English, QLocale::UnitedStates)), today.calendar()),
            u"item.deadline|Oct 3 · source.quickInput"_s);
    }

    void shouldCountChanges_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // None and one have keys of their own and take no argument; from two on, the count is
        // passed along.
        QTest::newRow("none") << 0 << u"changes.none"_s;
        QTest::newRow("one") << 1 << u"changes.one"_s;
        QTest::newRow("two") << 2 << u"changes.many|2"_s;
    }
    void shouldCountChanges()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        DayPlan plan;
        // Only the number of changes matters to the text, so empty ones will do.
        for (int i = 0; i < count; ++i)
            plan.changes.append(PlanChange {});

        QCOMPARE(ItemLines::changesText(plan, echoTexts()), expected);
    }
};

QTEST_GUILESS_MAIN(TestDayLayout)
#include "tst_daylayout.moc"
