/*
 * Checks the numbers behind the day view: the visible time window, the height of an hour, the
 * columns and badges of overlapping blocks, and the rectangles, hits and wheel steps of the
 * sidebar timeline. Geometry objects are built from plan items and a time window, then asked for
 * rectangles at a given width, so no widget is needed. Smaller tests cover source summaries,
 * minute counts and the text after a replan. Clock times are resolved by the fixture day and may
 * go beyond 24:00 to reach the following day.
 */
#include "DayFixture.h"
#include "dayview/DayCountdown.h"
#include "dayview/DayTimelineGeometry.h"
#include "dayview/ReplanText.h"
#include "dayview/SidebarTimelineGeometry.h"
#include "dayview/SourceSummary.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_dayviewgeometry {

using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

const Day today;

// These items last 30 minutes each; the source is set afterwards because the fixture's block()
// takes none.
PlanItem from(ItemSource source, const QString &id, QStringView start, ItemStatus status = ItemStatus::Open)
{
    PlanItem item = block(today, id, start, 30, status);
    item.source = source;
    return item;
}

QStringList ids(const QList<PlanItem> &items)
{
    QStringList list;
    for (const PlanItem &item : items)
        list.append(item.id);
    return list;
}

// Raw values make a failed comparison readable and are also the order in which sources are listed.
QStringList raw(const QList<ItemSource> &sources)
{
    QStringList list;
    for (ItemSource source : sources)
        list.append(Json::rawValue(source));
    return list;
}

// "id start minutes" items of `today`; a zero length makes a reminder item.
QList<PlanItem> items(const QStringList &entries)
{
    QList<PlanItem> list;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u' ');
        const int minutes = parts[2].toInt();
        // An entry needs its three parts, since they are read by index. Tests must look for the
        // prefixed id: "r 10:00 0" becomes "reminder:r".
        list.append(block(today, minutes == 0 ? u"reminder:"_s + parts[0] : parts[0], parts[1], minutes));
    }
    return list;
}

// The six hours from 08:00, 216 points high: 36 points an hour.
TimelineWindow morning()
{
    return { today.at(u"08:00"), today.at(u"14:00"), 0, 0 };
}

} // namespace

class TestDayViewGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRoundWindowOutToFullHoursOfAtLeastOneHour_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("wake to sleep") << u"06:40"_s << u"22:30"_s << u"06:00"_s << u"23:00"_s;
        QTest::newRow("full hours stay") << u"07:00"_s << u"22:00"_s << u"07:00"_s << u"22:00"_s;
        // Start rounds down and end rounds up, so 09:10 to 09:40 becomes the hour from 09:00 to
        // 10:00.
        QTest::newRow("within one hour") << u"09:10"_s << u"09:40"_s << u"09:00"_s << u"10:00"_s;
        // Rounding alone would leave an empty window here, so the end moves on by an hour. A
        // zero-hour window would give the height calculation nothing to divide by.
        QTest::newRow("same moment") << u"09:00"_s << u"09:00"_s << u"09:00"_s << u"10:00"_s;
        // 25:20 is 01:20 on the next day, so the window may run past midnight.
        QTest::newRow("past midnight") << u"07:00"_s << u"25:20"_s << u"07:00"_s << u"26:00"_s;
        // 48:00 is the midnight that ends the next day; a later end is cut there.
        QTest::newRow("capped at the end of the next day") << u"07:00"_s << u"60:00"_s << u"07:00"_s << u"48:00"_s;
    }

    void shouldRoundWindowOutToFullHoursOfAtLeastOneHour()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, start);
        QFETCH(QString, end);

        const auto [s, e] = DayTimelineGeometry::visibleWindow(today.at(from), today.at(to), today.calendar());

        QCOMPARE(s, today.at(start));
        QCOMPARE(e, today.at(end));
    }

    void shouldUseLocalHoursInHalfHourZones()
    {
        // Kathmandu is 5:45 ahead of UTC. Rounding 06:50 down to a full UTC hour would give 06:45
        // local time, so the rounding has to work on the zone's own clock.
        const Day kathmandu(QDate(2026, 3, 2), "Asia/Kathmandu");

        const auto [s, e]
            = DayTimelineGeometry::visibleWindow(kathmandu.at(u"06:50"), kathmandu.at(u"21:10"), kathmandu.calendar());

        QCOMPARE(s, kathmandu.at(u"06:00"));
        QCOMPARE(e, kathmandu.at(u"22:00"));
    }

    void shouldWidenDayForItemsOutsideWakeAndSleep()
    {
        // The window takes in the items before it is rounded. 05:30 pulls the start to 05:00; the
        // late item ends at 24:30, which rounds up to 25:00.
        const QList<PlanItem> items { block(today, u"early"_s, u"05:30", 30), block(today, u"late"_s, u"23:00", 90) };

        const DayTimelineGeometry geometry(items, today.at(u"07:00"), today.at(u"22:00"), 800, today.calendar());

        QCOMPARE(geometry.start(), today.at(u"05:00"));
        QCOMPARE(geometry.end(), today.at(u"25:00"));
    }

    void shouldFitHoursIntoViewportOrScroll_data()
    {
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<double>("contentHeight");
        // Ten empty hours, 08:00 to 18:00.
        QTest::newRow("fits") << 400.0 << 37.6 << 400.0;
        // (300 - 24) / 10 would be 27.6, below the minimum of 36. With 36 the content is 10 * 36 +
        // 24 = 384 points and exceeds the viewport, so it scrolls.
        QTest::newRow("raised to the minimum and scrolls") << 300.0 << 36.0 << 384.0;
    }

    void shouldFitHoursIntoViewportOrScroll()
    {
        QFETCH(double, viewport);
        QFETCH(double, hourHeight);
        QFETCH(double, contentHeight);

        const DayTimelineGeometry geometry({}, today.at(u"08:00"), today.at(u"18:00"), viewport, today.calendar());

        QVERIFY(qAbs(geometry.hourHeight() - hourHeight) < 1e-9);
        QVERIFY(qAbs(geometry.contentHeight() - contentHeight) < 1e-9);
    }

    void shouldLowerHoursWhenStretchedItemsOverflowButNeverBelowMinimum()
    {
        // Ten hours in 400 points, with twelve five-minute items each stretched to 32 points.
        QList<PlanItem> items;
        // The items start half an hour apart from 8:00 to 13:30. At 36 points an hour such a gap
        // is 18 points, less than a stretched item needs, so the timeline itself has to grow.
        for (int i = 0; i < 12; ++i) {
            const QString start = u"%1:%2"_s.arg(8 + i / 2).arg(i % 2 ? u"30"_s : u"00"_s);
            items.append(block(today, u"i%1"_s.arg(i), start, 5));
        }

        const DayTimelineGeometry geometry(items, today.at(u"08:00"), today.at(u"18:00"), 400, today.calendar());

        // 37.6 is what an empty day of this size gets. The stretched items take room from the
        // plain hours, but only down to 36; beyond that the content grows.
        QVERIFY(geometry.hourHeight() < 37.6);
        QVERIFY(geometry.hourHeight() >= 36);
        // Stretched stretches of time are taller than their share, so the day is higher than hours
        // times hour height. Positions must therefore come from the layout and not from a plain
        // multiplication.
        QVERIFY(geometry.dayHeight() > 10 * geometry.hourHeight());
    }

    void shouldPlaceBlocksInColumnsAndNeverBelowMinimumHeight()
    {
        // a and b share the time from 09:30 to 10:00 and are split into two columns; "tiny" has no
        // length and no neighbour.
        const QList<PlanItem> items { block(today, u"a"_s, u"09:00", 60), block(today, u"b"_s, u"09:30", 60),
            block(today, u"tiny"_s, u"12:00", 0) };
        const DayTimelineGeometry geometry(items, today.at(u"08:00"), today.at(u"18:00"), 1000, today.calendar());
        // 64 points belong to the axis. Of the other 410, 10 are an inset before the first block,
        // leaving 400 to share.
        const double width = 64 + 410;

        const auto a = geometry.block(items.at(0), width);
        const auto b = geometry.block(items.at(1), width);
        const auto tiny = geometry.block(items.at(2), width);

        QCOMPARE(a.columnCount, 2);
        QCOMPARE(b.column, 1);
        // Each of the two columns is 200 wide, less a gap of 4. A block without neighbours, such
        // as "tiny", keeps the full 400 with no gap taken off.
        QCOMPARE(a.width, 200.0 - 4);
        QCOMPARE(a.x, 64.0 + 10);
        QCOMPARE(b.x, 64.0 + 10 + 200);
        // The top padding of 12 comes first, then the layout's position for the time, then an
        // inset of 2.
        QCOMPARE(a.y, 12 + geometry.layout().y(today.at(u"09:00")) + 2);
        QCOMPARE(tiny.columnCount, 1);
        QCOMPARE(tiny.width, 400.0);
        QVERIFY(tiny.height >= 24);
    }

    // 410 points beside the axis leave room for seven columns of at least 48 points; a crowd
    // beyond that keeps six and counts the rest on a badge in the seventh.
    void shouldKeepCrowdedBlocksDrawnAndCountTheRest_data()
    {
        QTest::addColumn<QStringList>("crowds"); // "count start minutes apart" per crowd
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QList<int>>("badges");
        QTest::addColumn<int>("columns");

        // A column needs 48 points and a gap of 4. 400 / 52 gives 7 whole columns, so seven blocks
        // fit without a badge; with eight, one column goes to the badge and two blocks are hidden.
        QTest::newRow("seven fit") << QStringList { u"7 09:00 0"_s } << 474.0 << 7 << QList<int> {} << 7;
        QTest::newRow("eight keep six and count two")
            << QStringList { u"8 09:00 0"_s } << 474.0 << 6 << QList<int> { 2 } << 7;
        QTest::newRow("three hundred keep six")
            << QStringList { u"300 09:00 0"_s } << 474.0 << 6 << QList<int> { 294 } << 7;
        // 240 at a time, each taking the column the one an hour before left: the first six
        // columns are drawn all along, and the hidden blocks meet in one run.
        QTest::newRow("two thousand starting apart")
            << QStringList { u"2000 10:00 0.25"_s } << 474.0 << 9 * 6 << QList<int> { 2000 - 9 * 6 } << 7;
        // The crowds do not touch in time, so each has its own badge: 20 - 6 = 14 and 10 - 6 = 4.
        QTest::newRow("two crowds, a badge each")
            << QStringList { u"20 09:00 0"_s, u"10 13:00 0"_s } << 474.0 << 12 << QList<int> { 14, 4 } << 7;
        // 1064 - 64 - 10 = 990 points hold 19 columns of 52. Eighteen show blocks and the last one
        // counts the remaining 282.
        QTest::newRow("wider: more fit") << QStringList { u"300 09:00 0"_s } << 1064.0 << 18 << QList<int> { 282 }
                                         << 19;
        // 60 usable points hold a single column. It goes to the badge, so even the first block is
        // hidden and both are counted.
        QTest::newRow("no room for two: the badge alone")
            << QStringList { u"2 09:00 0"_s } << 134.0 << 0 << QList<int> { 2 } << 1;
    }

    void shouldKeepCrowdedBlocksDrawnAndCountTheRest()
    {
        QFETCH(QStringList, crowds);
        QFETCH(double, width);
        QFETCH(int, drawn);
        QFETCH(QList<int>, badges);
        QFETCH(int, columns);

        QList<PlanItem> items;
        for (const QString &crowd : crowds) {
            const QStringList parts = crowd.split(u' ');
            const int count = parts[0].toInt();
            for (int i = 0; i < count; ++i) {
                // Four digits with leading zeros keep the ids in the same order as text and as
                // numbers, should blocks that start together be ordered by id. The start time in
                // the id separates the crowds.
                PlanItem item = block(today, u"%1-%2"_s.arg(parts[1]).arg(i, 4, 10, QChar(u'0')), parts[1], 60);
                // A distance of 0.25 is 15,000 ms, so an hour holds 240 starts. Column places
                // repeat every 240 blocks; 2000 blocks begin nine such rounds, and six drawn in
                // each give the 9 * 6 of that row.
                item.start = item.start.addMSecs(qRound64(i * parts[2].toDouble() * 60'000));
                items.append(item);
            }
        }
        const DayTimelineGeometry geometry(items, today.at(u"08:00"), today.at(u"18:00"), 800, today.calendar());

        QList<DayTimelineGeometry::Block> blocks;
        int shown = 0;
        for (const PlanItem &item : items) {
            const DayTimelineGeometry::Block block = geometry.block(item, width);
            // Hidden blocks go into the list too, because overflows() counts them from it. They
            // are left out only of the width checks that follow.
            blocks.append(block);
            if (block.hidden)
                continue;
            ++shown;
            // Every drawn block keeps at least the least width, inside the content.
            QVERIFY2(block.width >= geometry.metrics().minBlockWidth, qPrintable(item.id));
            QVERIFY2(block.x + block.width <= width, qPrintable(item.id));
            QCOMPARE(block.columnCount, columns);
        }
        QCOMPARE(shown, drawn);

        // The width must be the one the blocks were computed with, or the badge would not line up
        // with their last column.
        const QList<DayTimelineGeometry::Overflow> overflows = geometry.overflows(blocks, width);
        QList<int> counts;
        for (const DayTimelineGeometry::Overflow &badge : overflows) {
            counts.append(badge.count);
            // In the last column, right of every drawn block, over the blocks it counts.
            QVERIFY(badge.width > 0);
            QVERIFY(badge.x + badge.width <= width);
            QVERIFY(badge.height >= 24);
            // A drawn block may reach the badge's columns only at another time: it must end left
            // of it, or lie wholly below or above.
            for (const DayTimelineGeometry::Block &block : std::as_const(blocks)) {
                if (!block.hidden)
                    QVERIFY(block.x + block.width <= badge.x || block.y >= badge.y + badge.height
                        || block.y + block.height <= badge.y);
            }
        }
        // Comparing the lists checks the number of badges and their order in time along with the
        // counts.
        QCOMPARE(counts, badges);
    }

    void shouldSummariseFirstThreeItemsOfSourceByStart()
    {
        // The items are deliberately out of order. "same1" and "same2" start together, so their
        // given order must survive the sorting.
        const QList<PlanItem> items { from(ItemSource::Yarvo, u"late"_s, u"15:00"),
            from(ItemSource::AppleCalendar, u"cal"_s, u"08:00"), from(ItemSource::Yarvo, u"same1"_s, u"09:00"),
            from(ItemSource::Yarvo, u"same2"_s, u"09:00"), from(ItemSource::Yarvo, u"first"_s, u"07:00"),
            from(ItemSource::Yarvo, u"last"_s, u"16:00") };

        const SourceSummary summary = SourceSummary::make(ItemSource::Yarvo, items);

        // The count covers all five items of the source, while the list stops at three; the
        // calendar item is in neither.
        QCOMPARE(summary.count, 5);
        QCOMPARE(ids(summary.items), (QStringList { u"first"_s, u"same1"_s, u"same2"_s }));
        QVERIFY(summary.isExternal);
        QVERIFY(!SourceSummary::make(ItemSource::Manual, items).isExternal);
        QCOMPARE(SourceSummary::make(ItemSource::Google, items).count, 0);
    }

    void shouldListSourcesByRawValueWithSwitchedOffOnes_data()
    {
        QTest::addColumn<bool>("calendarOn");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << true << true << false << QStringList {};
        // A source that is switched off is listed even without items, whereas one that is switched
        // on appears only if it has some.
        QTest::newRow("calendar off, no items") << false << true << false << QStringList { u"appleCalendar"_s };
        // The order is that of the raw strings, not of the items, and the two Yarvo items yield
        // one entry.
        QTest::newRow("items in raw order")
            << true << true << true << QStringList { u"appleCalendar"_s, u"quickInput"_s, u"routine"_s, u"yarvo"_s };
        // The switched-off source is sorted in among the others instead of being appended.
        QTest::newRow("reminders off joins")
            << true << false << true
            << QStringList { u"appleCalendar"_s, u"appleReminders"_s, u"quickInput"_s, u"routine"_s, u"yarvo"_s };
    }

    void shouldListSourcesByRawValueWithSwitchedOffOnes()
    {
        QFETCH(bool, calendarOn);
        QFETCH(bool, remindersOn);
        QFETCH(bool, withItems);
        QFETCH(QStringList, expected);
        DaySettings settings;
        settings.appleCalendarEnabled = calendarOn;
        settings.remindersEnabled = remindersOn;
        QList<PlanItem> items;
        if (withItems)
            items = { from(ItemSource::Yarvo, u"y"_s, u"09:00"), from(ItemSource::Routine, u"r"_s, u"07:00"),
                from(ItemSource::QuickInput, u"q"_s, u"10:00"), from(ItemSource::AppleCalendar, u"c"_s, u"11:00"),
                from(ItemSource::Yarvo, u"y2"_s, u"12:00") };

        QCOMPARE(raw(DaySources::listed(items, settings)), expected);
    }

    void shouldCountMinutesUpAndShareOfRunningItem()
    {
        const PlanItem hour = block(today, u"h"_s, u"09:00", 60);

        // Minutes round up, so 20 seconds before the start still show 1 and 59:59 shows 60. Zero
        // is reached only at the start itself, and later moments stay at 0 instead of turning
        // negative.
        QCOMPARE(DayCountdown::minutesUntil(today.at(u"09:00"), today.at(u"09:00").addSecs(-20)), 1);
        QCOMPARE(DayCountdown::minutesUntil(today.at(u"10:00"), today.at(u"09:00").addSecs(1)), 60);
        QCOMPARE(DayCountdown::minutesUntil(today.at(u"09:00"), today.at(u"09:05")), 0);
        QCOMPARE(DayCountdown::elapsedShare(hour, today.at(u"09:15")), 0.25);
        // The share is capped at 1 after the end. An item without length gives 0, where dividing
        // by its duration would have no result.
        QCOMPARE(DayCountdown::elapsedShare(hour, today.at(u"11:00")), 1.0);
        QCOMPARE(DayCountdown::elapsedShare(block(today, u"z"_s, u"09:00", 0), today.at(u"09:00")), 0.0);
    }

    void shouldTellWhatAReplanDid_data()
    {
        QTest::addColumn<int>("resolved");
        QTest::addColumn<int>("placed");
        QTest::addColumn<int>("deferred");
        QTest::addColumn<QString>("text");
        QTest::newRow("one overlap") << 1 << 0 << 0 << u"replan.resolved.one"_s;
        // Parts with a zero count are left out and the rest are joined by commas. A count of one
        // uses a key of its own without a number for resolved and deferred; higher counts pass the
        // number along.
        QTest::newRow("everything") << 2 << 3 << 1 << u"replan.resolved.many|2, replan.placed|3, replan.deferred.one"_s;
        QTest::newRow("deferred only") << 0 << 0 << 4 << u"replan.deferred.many|4"_s;
        QTest::newRow("nothing counted") << 0 << 0 << 0 << u"replan.reordered"_s;
    }

    void shouldTellWhatAReplanDid()
    {
        QFETCH(int, resolved);
        QFETCH(int, placed);
        QFETCH(int, deferred);
        QFETCH(QString, text);
        UiTexts texts;
        texts.lookup = [](const QString &key, const QVariantList &arguments) {
            QStringList parts { key };
            for (const QVariant &argument : arguments)
                parts.append(argument.toString());
            return parts.join(u'|');
        };
        ReplanReport report;
        report.resolved = resolved;
        report.placed = placed;
        report.deferred = deferred;
        // The flag is set for all rows, yet "reordered" appears only when the three counts are
        // zero: any count takes its place.
        report.reordered = true;

        QCOMPARE(ReplanText::text(report, texts), text);
    }

    void sidebarTimelinePlacesItems_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("rects");
        // 09:00 is one hour down, 36 points, plus an inset of 2. The height is 36 less 2 at each
        // end. Across, 46 for the axis and a gap of 4 leave 250 of the 300 points.
        QTest::newRow("alone keeps the full width")
            << QStringList { u"a 09:00 60"_s } << QStringList { u"a 50,38 250x32"_s };
        // The 250 points are halved, so b starts at 50 + 125 = 175. Its top is 1.5 hours * 36 + 2
        // = 56.
        QTest::newRow("overlapping blocks share the width") << QStringList { u"a 09:00 60"_s,
            u"b 09:30 60"_s } << QStringList { u"a 50,38 125x32"_s, u"b 175,56 125x32"_s };
        // 26 points are about 43 minutes here, so these count as overlapping.
        QTest::newRow("short blocks 30 minutes apart") << QStringList { u"a 09:00 5"_s, u"b 09:30 5"_s }
                                                       << QStringList { u"a 50,38 125x22"_s, u"b 175,56 125x22"_s };
        // Only the hour from 08:00 is inside the window, so the rectangle is as tall as that of a
        // one-hour block.
        QTest::newRow("cut at the top") << QStringList { u"a 07:00 120"_s } << QStringList { u"a 50,2 250x32"_s };
        // Half an hour is visible: 18 points less the insets would leave 14, which is raised to
        // 22. The top is 5.5 * 36 + 2 = 200.
        QTest::newRow("cut at the bottom, kept 22 high")
            << QStringList { u"a 13:30 120"_s } << QStringList { u"a 50,200 250x22"_s };
        // 10:00 lies at 72 points. The row is 28 high and starts half of that above, at 58;
        // reminders are centred, whereas blocks begin at their time.
        QTest::newRow("reminder row centred on its time")
            << QStringList { u"r 10:00 0"_s } << QStringList { u"reminder:r 50,58 250x28"_s };
        // 08:10 lies at 6 points, so centring would start the row at -8; it is moved down to 0.
        QTest::newRow("reminder near the top is clamped")
            << QStringList { u"r 08:10 0"_s } << QStringList { u"reminder:r 50,0 250x28"_s };
        // Touching the edge is not enough: an item must end after the window's start and begin
        // before its end. That excludes the block ending at 08:00, the reminder exactly at 08:00
        // and the block starting at 14:00.
        QTest::newRow("outside the window")
            << QStringList { u"r 08:00 0"_s, u"a 07:00 60"_s, u"b 14:00 30"_s } << QStringList();
    }

    void sidebarTimelinePlacesItems()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, rects);
        // 216 points for six hours give 36 an hour, the basis of the numbers in the table.
        const SidebarTimelineScale scale = SidebarTimelineGeometry::scale(morning(), 216, today.calendar());
        QCOMPARE(scale.start, today.at(u"08:00"));
        QCOMPARE(scale.end, today.at(u"14:00"));
        const QList<PlanItem> visible = SidebarTimelineGeometry::visibleItems(items(entries), morning());
        const auto placed = SidebarTimelineGeometry::itemRects(visible, scale, 300, 46);
        QStringList got;
        for (const PlanItem &item : visible) {
            // A missing id would yield an empty rectangle, which shows up as 0,0 0x0 in the
            // comparison instead of going unnoticed.
            const QRectF r = placed.value(item.id);
            got.append(u"%1 %2,%3 %4x%5"_s.arg(item.id).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        }
        QCOMPARE(got, rects);
    }

    void sidebarTimelineHitPrefersReminders()
    {
        const QList<PlanItem> visible = items({ u"a 09:30 60"_s, u"r 10:00 0"_s });
        const SidebarTimelineScale scale = SidebarTimelineGeometry::scale(morning(), 216, today.calendar());
        const auto rects = SidebarTimelineGeometry::itemRects(visible, scale, 300, 46);
        // The block covers 56 to 88 points and the reminder 58 to 86. At 60 both are hit and the
        // reminder wins, since it would otherwise be unreachable under a long block; at 57 only
        // the block is there.
        QCOMPARE(SidebarTimelineGeometry::hit({ 100, 60 }, rects, visible), u"reminder:r"_s);
        QCOMPARE(SidebarTimelineGeometry::hit({ 100, 57 }, rects, visible), u"a"_s);
        // Height 90 is below both rectangles, and 20 lies on the axis besides.
        QCOMPARE(SidebarTimelineGeometry::hit({ 20, 90 }, rects, visible), std::nullopt);
        QCOMPARE(SidebarTimelineGeometry::hit({ 300, 90 }, rects, visible), std::nullopt);
    }

    void sidebarTimelineTurnsWheelIntoHours_data()
    {
        QTest::addColumn<QList<double>>("deltas");
        QTest::addColumn<QList<int>>("hours");
        QTest::addColumn<double>("rest");
        // 120 units of wheel movement make one hour; anything less is kept for the next event.
        QTest::newRow("one notch") << QList<double> { 120 } << QList<int> { 1 } << 0.0;
        // The remainders add up: 50 and 100 give no hour, 150 gives one and leaves 30.
        QTest::newRow("small touchpad steps add up") << QList<double> { 50, 50, 50 } << QList<int> { 0, 0, 1 } << 30.0;
        QTest::newRow("two hours at once") << QList<double> { 250 } << QList<int> { 2 } << 10.0;
        // Division cuts towards zero in both directions: -130 gives -1 and leaves -10, which with
        // -110 makes exactly -120. Rounding down would already jump two hours on the first step.
        QTest::newRow("towards later hours") << QList<double> { -130, -110 } << QList<int> { -1, -1 } << 0.0;
    }

    void sidebarTimelineTurnsWheelIntoHours()
    {
        QFETCH(QList<double>, deltas);
        QFETCH(QList<int>, hours);
        QFETCH(double, rest);
        // takeWheelHours() changes this remainder in place, so the same variable must be carried
        // through all events of a movement.
        double left = 0;
        QList<int> got;
        for (double delta : deltas)
            got.append(SidebarTimelineGeometry::takeWheelHours(left, delta));
        QCOMPARE(got, hours);
        QCOMPARE(left, rest);
    }
};

} // namespace tst_dayviewgeometry

QTEST_GUILESS_MAIN(tst_dayviewgeometry::TestDayViewGeometry)
#include "tst_dayviewgeometry.moc"
