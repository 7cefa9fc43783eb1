/*
 * Covers the geometry, timing and row rules of the sidebar without creating a window. Positions,
 * clock readings and plan data go in as plain values, and the answers come back as rectangles,
 * steps or rows. The hover rule holds no state of its own: it takes the state before and returns
 * the state after, whereas the move limiter remembers earlier calls and is therefore driven in
 * sequence. Rows and cards are flattened into short strings, so that one comparison covers the
 * text and the flags together.
 */
#include "DayFixture.h"
#include "layout/DetailPanelLayout.h"
#include "sidebar/DisplayId.h"
#include "sidebar/FrameCalculator.h"
#include "sidebar/NarrowCard.h"
#include "sidebar/OverdueRows.h"
#include "sidebar/ReapplyLimiter.h"
#include "sidebar/SidebarGeometry.h"
#include "sidebar/SidebarHoverRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_sidebarrules {

namespace {

// Two displays side by side, the right one shorter and placed lower.
const QList<QRectF> twoScreens { QRectF(0, 0, 1440, 900), QRectF(1440, 100, 1280, 700) };
const QRectF desk(0, 0, 1440, 900);
// The strip takes the rightmost 80 points of the desk, which leaves 1360 for other windows. Most
// of the expected frames below follow from that number.
const QRectF rightStrip(1360, 0, 80, 900);
// The smallest size a window may be narrowed to; the width of 320 comes into play in one row of
// the frame table.
const QSizeF minSize(320, 200);

using Change = HoverStep::Change;

// The expected texts below depend on this fixture's day being Monday, 2 March 2026.
const DayFixture::LocalDay today;

// Keys with their arguments in brackets, so the tests see what was asked for.
const UiTexts texts { [](const QString &key, const QVariantList &arguments) {
                         QStringList parts;
                         for (const QVariant &argument : arguments)
                             parts.append(argument.toString());
                         // A key without arguments stays bare, so "item.deadline(Mar 1)" shows
                         // both the key that was asked for and the date that was put into it.
                         return arguments.isEmpty() ? key : key + u'(' + parts.join(u',') + u')';
                     },
    QLocale(QLocale::English, QLocale::UnitedKingdom) };

// "id|time|flags": L later, T tomorrow, S start now, D drop.
QStringList lines(const QList<OverdueRow> &rows)
{
    QStringList list;
    for (const OverdueRow &row : rows) {
        // The letters are added in a fixed order, so a missing action shows up as a gap: TSD means
        // that L is not offered.
        QString flags;
        flags += row.canLater ? u"L"_s : QString();
        flags += row.canTomorrow ? u"T"_s : QString();
        flags += row.canStartNow ? u"S"_s : QString();
        flags += row.canDrop ? u"D"_s : QString();
        list.append(row.id + u'|' + row.time + u'|' + flags);
    }
    return list;
}

// The title repeats the id, and a field without an argument stays empty, which gives an undated
// task with no earliest day.
OpenTask task(const QString &id, std::optional<QString> notBefore = {}, std::optional<QDateTime> deadline = {})
{
    OpenTask t;
    t.id = id;
    t.title = id;
    t.notBeforeDay = notBefore;
    t.deadline = deadline;
    return t;
}

} // namespace

class TestSidebarRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The display containing the point wins, otherwise the nearest one. The half of that display
    // in which the point lies then picks the edge.
    void dropTargetPicksDisplayAndEdge_data()
    {
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("screen"); // -1: nothing
        QTest::addColumn<SidebarEdge>("edge");
        const QList<QRectF> one { desk };
        QTest::newRow("no display") << QList<QRectF>() << QPointF(10, 10) << -1 << SidebarEdge::Left;
        // Distance does not matter with a single display: a point far outside still gets a target.
        QTest::newRow("one display, far away") << one << QPointF(5000, -300) << 0 << SidebarEdge::Right;
        // Left and top edges belong to a display, right and bottom edges do not.
        // QRectF::contains() would accept 1440 for both displays and leave the choice to the list
        // order.
        QTest::newRow("shared border belongs to the right display")
            << twoScreens << QPointF(1440, 400) << 1 << SidebarEdge::Left;
        QTest::newRow("just inside the left display") << twoScreens << QPointF(1439.5, 400) << 0 << SidebarEdge::Right;
        // The centre at 720 belongs to the right half, so a point exactly on it has a definite
        // answer.
        QTest::newRow("exactly at the centre line") << one << QPointF(720, 450) << 0 << SidebarEdge::Right;
        QTest::newRow("one point left of it") << one << QPointF(719, 450) << 0 << SidebarEdge::Left;
        QTest::newRow("left of all displays") << twoScreens << QPointF(-50, 300) << 0 << SidebarEdge::Left;
        QTest::newRow("below the bottom edge is outside")
            << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100) } << QPointF(30, 100) << 1
            << SidebarEdge::Left;
        // The gap lies below the shorter right display: 50 from each, the first listed wins.
        QTest::newRow("tie in a gap goes to the first")
            << QList<QRectF> { QRectF(0, 0, 100, 100), QRectF(200, 0, 100, 100) } << QPointF(150, 50) << 0
            << SidebarEdge::Right;
        // The point is 50 below the right display but 560 to the right of the left one. That
        // display's centre is at 1440 + 640 = 2080, so 2000 falls in its left half.
        QTest::newRow("nearer to the second") << twoScreens << QPointF(2000, 850) << 1 << SidebarEdge::Left;
    }

    void dropTargetPicksDisplayAndEdge()
    {
        QFETCH(QList<QRectF>, screens);
        QFETCH(QPointF, point);
        QFETCH(int, screen);
        QFETCH(SidebarEdge, edge);
        const auto target = SidebarGeometry::dropTarget(point, screens);
        // With no display there is no edge to compare, so the slot ends before the optional is
        // read.
        if (screen < 0) {
            QVERIFY(!target);
            return;
        }
        QVERIFY(target);
        QCOMPARE(target->screen, screen);
        QCOMPARE(target->edge, edge);
    }

    void frameIsFlushWithTheEdge()
    {
        const QRectF usable(1440, 120, 1280, 680);
        // The right edge of the usable area is 1440 + 1280 = 2720, and 2720 - 80 = 2640. Top and
        // height come from the usable area, not from the whole display.
        QCOMPARE(SidebarGeometry::frame(usable, SidebarEdge::Right, 80), QRectF(2640, 120, 80, 680));
        QCOMPARE(SidebarGeometry::frame(usable, SidebarEdge::Left, 360), QRectF(1440, 120, 360, 680));
    }

    void dockPressEquality()
    {
        QCOMPARE(DockPress::pressed({ 1, 2 }, 3), DockPress::pressed({ 1, 2 }, 3));
        // A difference in the second value alone is enough to make two presses unequal.
        QVERIFY(DockPress::pressed({ 1, 2 }, 3) != DockPress::pressed({ 1, 2 }, 3.5));
        QVERIFY(DockPress::pressed({ 1, 2 }, 3) != DockPress::dragging());
        QCOMPARE(DockPress(), DockPress {});
        QCOMPARE(DockPress::dragging(), DockPress::dragging());
    }

    // A hover state holds whether the sidebar is expanded, since when a change is pending, and
    // whether the pointer has to leave the strip first. A step holds the new state, the change to
    // carry out and the delay until the next check.
    void hoverDecisions_data()
    {
        QTest::addColumn<SidebarHover>("before");
        QTest::addColumn<HoverInput>("input");
        QTest::addColumn<HoverStep>("step");
        const SidebarHover rest;
        const SidebarHover arming { false, 10.0, false };
        const SidebarHover open { true, std::nullopt, false };
        // The same pending time serves both directions: while closed it counts towards opening,
        // while open towards closing.
        const SidebarHover leaving { true, 10.0, false };
        const SidebarHover mustLeave { false, std::nullopt, true };
        const auto at = [](double now, bool inStrip, bool inExpanded = false) {
            HoverInput input;
            input.now = now;
            input.inStrip = inStrip;
            // The strip is part of the expanded area, so a pointer in the strip counts as being in
            // both.
            input.inExpanded = inExpanded || inStrip;
            return input;
        };
        // Ten seconds after the pending time of 10, long enough to collapse if the hold did not
        // prevent it.
        HoverInput held = at(20, false);
        held.held = true;
        HoverInput forced = at(20, false);
        forced.forceOpen = true;
        // In the strip long after the arm delay, so without the suspension this input would expand
        // the sidebar.
        HoverInput resizing = at(20, true);
        resizing.suspended = true;

        QTest::newRow("entering the strip arms")
            << rest << at(10, true) << HoverStep { arming, Change::None, SidebarHoverRules::armDelay };
        // 0.1 s of the 0.12 s have passed, so the next check is due in the remaining 0.02 s. The
        // start of the wait stays at 10 and is not renewed.
        QTest::newRow("still arming after 0.1 s")
            << arming << at(10.1, true) << HoverStep { arming, Change::None, 0.12 - 0.1 };
        QTest::newRow("expands once 0.12 s have passed")
            << arming << at(10.125, true) << HoverStep { open, Change::Expand, {} };
        // Millisecond readings late in a long session, whose difference in seconds is a rounding
        // short of 0.12: the timer that waited exactly that long expands.
        const SidebarHover armedLate { false, 86'400'013 / 1000.0, false };
        QTest::newRow("expands when exactly 0.12 s have passed")
            << armedLate << at(86'400'133 / 1000.0, true) << HoverStep { open, Change::Expand, {} };
        // Leaving early drops the pending time, so the next entry has to wait the full delay
        // again.
        QTest::newRow("crossing the strip quickly disarms") << arming << at(10.05, false) << HoverStep { rest, {}, {} };
        QTest::newRow("leaving the open sidebar starts the countdown")
            << open << at(10, false) << HoverStep { leaving, Change::None, SidebarHoverRules::leaveDelay };
        // The pointer is in the expanded area but not in the strip, which is enough to stop the
        // countdown.
        QTest::newRow("back within 0.3 s keeps it open")
            << leaving << at(10.2, false, true) << HoverStep { open, {}, {} };
        QTest::newRow("away 0.3 s collapses") << leaving << at(10.3, false) << HoverStep { rest, Change::Collapse, {} };
        // The hold also clears the countdown, so after it ends the full leave delay runs again.
        QTest::newRow("held never collapses") << leaving << held << HoverStep { open, {}, {} };
        // Entering or staying in the strip does not arm while this flag is set. The pointer has to
        // be seen outside once, as in the next row.
        QTest::newRow("must leave the strip first") << mustLeave << at(10, true) << HoverStep { mustLeave, {}, {} };
        QTest::newRow("leaving clears the need") << mustLeave << at(10, false) << HoverStep { rest, {}, {} };
        QTest::newRow("forced open expands") << rest << forced << HoverStep { open, Change::Expand, {} };
        // Forcing overrides the need to leave first and clears it, without waiting for the arm
        // delay.
        QTest::newRow("forced open after a drag re-expands")
            << mustLeave << forced << HoverStep { open, Change::Expand, {} };
        QTest::newRow("forced open stays") << open << forced << HoverStep { open, {}, {} };
        // The pending time is kept as it was, and no further check is requested.
        QTest::newRow("resizing decides nothing") << arming << resizing << HoverStep { arming, {}, {} };
    }

    void hoverDecisions()
    {
        QFETCH(SidebarHover, before);
        QFETCH(HoverInput, input);
        QFETCH(HoverStep, step);
        const HoverStep got = SidebarHoverRules::decide(before, input);
        QCOMPARE(got.hover.expanded, step.hover.expanded);
        // Whether a value is present is compared first, so that the next comparison does not read
        // an empty optional.
        QCOMPARE(got.hover.pendingSince.has_value(), step.hover.pendingSince.has_value());
        if (step.hover.pendingSince)
            QCOMPARE(*got.hover.pendingSince, *step.hover.pendingSince);
        QCOMPARE(got.hover.mustLeaveStrip, step.hover.mustLeaveStrip);
        QCOMPARE(got.change, step.change);
        QCOMPARE(got.recheckIn.has_value(), step.recheckIn.has_value());
        // The remaining delay is a difference of floating-point times, so it may differ from the
        // expected value in the last digits.
        if (step.recheckIn)
            QVERIFY(qFuzzyCompare(*got.recheckIn, *step.recheckIn));
    }

    // An empty target means that the window stays where it is. Otherwise the frame is moved beside
    // the strip, and narrowed if it is too wide for the space left and may be resized.
    void targetFrame_data()
    {
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QRectF>("strip");
        QTest::addColumn<QRectF>("window");
        QTest::addColumn<bool>("canResize");
        QTest::addColumn<std::optional<QRectF>>("target");
        const QList<QRectF> one { desk };
        const QRectF leftStrip(0, 0, 80, 900);
        QTest::newRow("touching along a line")
            << one << rightStrip << QRectF(560, 50, 800, 600) << true << std::optional<QRectF>();
        // The window reaches 0.5 into the strip over a height of 1. An overlap of less than one
        // square point is ignored.
        QTest::newRow("half a square point")
            << one << rightStrip << QRectF(1359.5, 0, 1, 1) << true << std::optional<QRectF>();
        QTest::newRow("one square point")
            << one << rightStrip << QRectF(1360, 899, 1, 1) << true << std::optional(QRectF(1359, 899, 1, 1));
        // Placed with its right side at the strip: 1360 - 800 = 560. Height and vertical position
        // do not change.
        QTest::newRow("fixed size moves beside")
            << one << rightStrip << QRectF(1000, 50, 800, 600) << false << std::optional(QRectF(560, 50, 800, 600));
        QTest::newRow("already beside") << one << rightStrip << QRectF(560, 50, 800, 600) << false
                                        << std::optional<QRectF>();
        // The overlap is 0.2 * 600 = 120 square points, so it is not too small. The window stays
        // because the correction itself is under half a point, which avoids pointless tiny moves.
        QTest::newRow("within half a point")
            << one << rightStrip << QRectF(560.2, 50, 800, 600) << false << std::optional<QRectF>();
        // 1400 is more than the free 1360. The left side stays at 100 and the width shrinks to
        // 1360 - 100 = 1260.
        QTest::newRow("too wide is narrowed")
            << one << rightStrip << QRectF(100, 0, 1400, 900) << true << std::optional(QRectF(100, 0, 1260, 900));
        // A window that fits keeps its size even if it may be resized: 1360 - 240 = 1120.
        QTest::newRow("fits, so it moves")
            << one << rightStrip << QRectF(1200, 0, 240, 300) << true << std::optional(QRectF(1120, 0, 240, 300));
        // Keeping the left side at 1300 would leave a width of 60. The width becomes the minimum
        // of 320 instead, and the left side moves to 1360 - 320 = 1040.
        QTest::newRow("never below the minimum width")
            << one << rightStrip << QRectF(1300, 0, 1400, 300) << true << std::optional(QRectF(1040, 0, 320, 300));
        // 1360 - 1500 would be -140, so the position is held at the left edge of the display and
        // the window goes on overlapping the strip.
        QTest::newRow("too wide and fixed goes to the left edge")
            << one << rightStrip << QRectF(200, 0, 1500, 300) << false << std::optional(QRectF(0, 0, 1500, 300));
        QTest::newRow("left strip mirrors")
            << one << leftStrip << QRectF(40, 0, 600, 300) << true << std::optional(QRectF(80, 0, 600, 300));
        // The left side moves to 80 and the right side stays at 1440, which gives a width of 1360.
        QTest::newRow("left strip narrows")
            << one << leftStrip << QRectF(0, 0, 1440, 900) << true << std::optional(QRectF(80, 0, 1360, 900));
        // 140 points of the width lie on the left display and 860 on the right one, so the window
        // belongs to the other display and is left alone although it crosses the strip.
        QTest::newRow("mostly on the other display")
            << twoScreens << rightStrip << QRectF(1300, 200, 1000, 400) << true << std::optional<QRectF>();
        // Here 440 points lie on the strip's display and 160 on the other, so the window is moved:
        // 1360 - 600 = 760.
        QTest::newRow("mostly on the strip's display") << twoScreens << rightStrip << QRectF(1000, 200, 600, 400)
                                                       << true << std::optional(QRectF(760, 200, 600, 400));
        QTest::newRow("no displays") << QList<QRectF>() << rightStrip << QRectF(1000, 0, 600, 400) << true
                                     << std::optional<QRectF>();
        // Without a display that holds the strip there is no free space to calculate with.
        QTest::newRow("strip off every display")
            << one << QRectF(3000, 0, 80, 900) << QRectF(2900, 0, 600, 400) << true << std::optional<QRectF>();
    }

    void targetFrame()
    {
        QFETCH(QList<QRectF>, screens);
        QFETCH(QRectF, strip);
        QFETCH(QRectF, window);
        QFETCH(bool, canResize);
        QFETCH(std::optional<QRectF>, target);
        QCOMPARE(FrameCalculator::targetFrame(window, strip, screens, minSize, canResize), target);
    }

    void limiterAllowsThreeMovesPerPeriod()
    {
        ReapplyLimiter limiter(3, 10);
        // At 10 the move made at 0 has just expired, so one is free again. The refused call at 3
        // is not counted, or 1, 2 and 3 would still fill the limit. At 10.5 the moves at 1, 2 and
        // 10 do fill it.
        const QList<std::pair<double, bool>> steps { { 0, true }, { 1, true }, { 2, true }, { 3, false }, { 10, true },
            { 10.5, false } };
        for (const auto &[now, allowed] : steps)
            QVERIFY2(limiter.allow(u"0x400007"_s, now) == allowed, qPrintable(QString::number(now)));
        // The limit applies per window: another key starts with its full allowance at the same
        // moment.
        QVERIFY(limiter.allow(u"0x500001"_s, 10.5));
    }

    void limiterForgetsStaleWindowsBeyond256()
    {
        ReapplyLimiter limiter(3, 10);
        for (int i = 0; i < 257; ++i)
            limiter.allow(QString::number(i), 0);
        // None of the entries is stale yet, as they all carry the time 0, so going past 256 alone
        // removes nothing.
        QCOMPARE(limiter.keyCount(), 257);
        QVERIFY(limiter.allow(u"fresh"_s, 10));
        // The call at 10 finds 257 keys whose moves are a full period old and drops them, leaving
        // its own.
        QCOMPARE(limiter.keyCount(), 1);
    }

    void overdueRows()
    {
        using DayFixture::block;
        // One item for each kind that loses an action: a routine cannot go to later, a must-do or
        // fixed item cannot go to tomorrow, and a reminder keeps tomorrow alone.
        PlanItem routine = block(today, u"walk"_s, u"07:00", 30);
        routine.source = ItemSource::Routine;
        PlanItem must = block(today, u"must"_s, u"08:00", 30);
        must.isMustDo = true;
        const PlanItem fixed = block(today, u"meet"_s, u"09:00", 60, ItemStatus::Open, true);
        const PlanItem reminder = block(today, u"reminder:r1"_s, u"10:05", 0);
        const QList<PlanItem> items { block(today, u"a"_s, u"06:30", 45), routine, must, fixed, reminder };
        // The offsets count from the start of the fixture's day, so -24:00 is 1 March and -48:00
        // is 28 February. A task without a deadline is shown with the current day.
        const QList<OpenTask> missed { task(u"late"_s, {}, today.at(u"-24:00")), task(u"nodate"_s),
            task(u"vip"_s, {}, today.at(u"-48:00")) };
        const QStringList expected {
            u"a|06:30\u201307:15|LTSD"_s,
            u"walk|07:00\u201307:30|TSD"_s,
            u"must|08:00\u201308:30|LSD"_s,
            u"meet|09:00\u201310:00|LSD"_s,
            u"reminder:r1|Mon 10:05|T"_s,
            u"late|item.deadline(Mar 1)|LTSD"_s,
            u"nodate|item.deadline(Mar 2)|LTSD"_s,
            u"vip|item.deadline(Feb 28)|LSD"_s,
        };
        // The set of ids marks tasks as must-do, which takes tomorrow away from "vip". Plan items
        // come before missed tasks, and both keep their given order.
        QCOMPARE(lines(OverdueRows::overdue(items, missed, { u"vip"_s }, today.at(u"12:00"), texts, today.calendar())),
            expected);
    }

    void undatedRows_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("line");
        QTest::addColumn<OpenTask>("task");
        // A task with a placement that has not ended shows its time and does not offer later,
        // since it already has a place in the day.
        QTest::newRow("placed, before it") << u"13:00"_s << u"T|14:00\u201314:45|TSD"_s << task(u"T"_s);
        QTest::newRow("placed, during it") << u"14:20"_s << u"T|14:00\u201314:45|TSD"_s << task(u"T"_s);
        QTest::newRow("placement over") << u"15:00"_s << u"T|sidebar.undated.open|LTSD"_s << task(u"T"_s);
        // A task whose earliest day lies ahead counts as set aside, so tomorrow is no longer
        // offered.
        QTest::newRow("set aside till tomorrow")
            << u"15:00"_s << u"T|sidebar.undated.later|LSD"_s << task(u"T"_s, u"2026-03-03"_s);
        QTest::newRow("not before today is not set aside")
            << u"15:00"_s << u"T|sidebar.undated.open|LTSD"_s << task(u"T"_s, u"2026-03-02"_s);
        QTest::newRow("deferred") << u"15:00"_s << u"D|sidebar.undated.later|LSD"_s << task(u"D"_s);
        // U#x lies ahead at 10:00, but the part after the # has to be a number to count as a chunk
        // of U.
        QTest::newRow("a chunk with letters is no placement")
            << u"09:00"_s << u"U|sidebar.undated.open|LTSD"_s << task(u"U"_s);
        QTest::newRow("must-do") << u"15:00"_s << u"M|sidebar.undated.open|LSD"_s << task(u"M"_s);
    }

    void undatedRows()
    {
        QFETCH(QString, now);
        QFETCH(QString, line);
        QFETCH(OpenTask, task);
        DayPlan plan;
        plan.day = today.key();
        plan.items
            = { DayFixture::block(today, u"T#2"_s, u"14:00", 45), DayFixture::block(today, u"U#x"_s, u"10:00", 30) };
        // The qualified name is needed because the fetched variable named task hides the helper
        // function.
        plan.deferred = { tst_sidebarrules::task(u"D"_s) };
        QCOMPARE(lines(OverdueRows::undated({ task }, plan, { u"M"_s }, today.at(now), texts, today.calendar())),
            QStringList { line });
    }

    // The id has to depend on the name alone and be the same in each run. qHash() would not do, as
    // Qt seeds it per process for strings.
    void displayIdIsFnv1aOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("id");
        QTest::newRow("empty") << QString() << 0x811c9dc5u;
        QTest::newRow("a") << u"a"_s << 0xe40c292cu;
        QTest::newRow("foobar") << u"foobar"_s << 0xbf9cf968u;
    }

    void displayIdIsFnv1aOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(quint32, id);
        QCOMPARE(DisplayId::of(name), id);
    }

    // The corridor bridges the gap between anchor and panel, so the pointer can cross it without
    // closing the panel. It has the anchor's height and reaches one point into both: from 80 - 1 =
    // 79 to 90 + 1 = 91 is a width of 12.
    void detailCorridor_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<QRectF>("corridor");
        QTest::newRow("panel to the right")
            << QRectF(0, 100, 80, 40) << QRectF(90, 0, 329, 300) << QRectF(79, 100, 12, 40);
        QTest::newRow("panel to the left")
            << QRectF(1100, 500, 300, 40) << QRectF(751, 140, 329, 400) << QRectF(1079, 500, 22, 40);
        // There is no gap to bridge here, but the corridor still keeps a width of 2.
        QTest::newRow("overlapping") << QRectF(0, 100, 80, 40) << QRectF(50, 0, 329, 300) << QRectF(79, 100, 2, 40);
    }

    void detailCorridor()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QRectF, panel);
        QFETCH(QRectF, corridor);
        QCOMPARE(DetailPanelLayout::corridor(anchor, panel), corridor);
        QVERIFY(DetailPanelLayout::keepsOpen(corridor.center(), anchor, panel));
        // The bottom edge no longer belongs to the corridor. In the overlapping row the same point
        // lies inside the panel, which keeps the panel open by itself, hence the second condition.
        QVERIFY(!DetailPanelLayout::keepsOpen(QPointF(corridor.center().x(), corridor.bottom()), anchor, panel)
            || panel.contains(QPointF(corridor.center().x(), corridor.bottom())));
    }

    void narrowCard_data()
    {
        using DayFixture::block;
        QTest::addColumn<NowPhase>("phase");
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("card"); // kind|progress|centre|small|jokers
        const PlanItem item = block(today, u"a"_s, u"10:00", 60);
        PlanItem instant = item;
        // A length of zero must give an empty ring and not a division by zero.
        instant.duration = 0;
        const NowPhase running { NowPhase::Kind::Running, item };
        const NowPhase coming { NowPhase::Kind::Upcoming, item };
        // The check-in goes before both the running item and the lock, and it shows neither
        // progress nor a centre text.
        QTest::newRow("check-in wins") << running << true << true << u"10:30"_s << u"checkIn|0||0|0"_s;
        QTest::newRow("running half way") << running << false << false << u"10:30"_s << u"running|0.5|30|0|0"_s;
        // The lock does not replace a running item, whereas further down it turns an upcoming one
        // into the evening card.
        QTest::newRow("running keeps its card under the lock")
            << running << false << true << u"10:45"_s << u"running|0.75|15|0|0"_s;
        QTest::newRow("no length, empty ring")
            << NowPhase { NowPhase::Kind::Running, instant } << false << false << u"10:00"_s << u"running|0|0|0|0"_s;
        // 59 min 30 s are rounded up to 60 minutes, which read "1:00". The hour form is longer and
        // asks for the small centre.
        QTest::newRow("coming in 59 minutes and a bit")
            << coming << false << false << u"09:00:30"_s << u"upcoming|0|1:00|1|0"_s;
        QTest::newRow("coming in 59 minutes") << coming << false << false << u"09:01"_s << u"upcoming|0|59|0|0"_s;
        // The start is five minutes past, and the countdown stops at 0 instead of going negative.
        QTest::newRow("already started") << coming << false << false << u"10:05"_s << u"upcoming|0|0|0|0"_s;
        // The jokers come with the lock: the evening card without one, in the next row, does not
        // show them.
        QTest::newRow("the lock makes it evening") << coming << false << true << u"09:00"_s << u"evening|0||0|1"_s;
        QTest::newRow("evening without a lock")
            << NowPhase { NowPhase::Kind::Evening, {} } << false << false << u"20:00"_s << u"evening|0||0|0"_s;
        QTest::newRow("day done") << NowPhase {} << false << false << u"20:00"_s << u"dayDone|0||0|0"_s;
    }

    void narrowCard()
    {
        QFETCH(NowPhase, phase);
        QFETCH(bool, checkIn);
        QFETCH(bool, lock);
        QFETCH(QString, now);
        QFETCH(QString, card);
        // The names are picked by the number of the enum value, so their order has to match that
        // of the kinds.
        const QStringList kinds { u"checkIn"_s, u"running"_s, u"upcoming"_s, u"evening"_s, u"dayDone"_s };
        // The fixture reads hours and minutes, so the seconds of "09:00:30" are cut off here and
        // added below.
        QDateTime at = today.at(now.left(5));
        if (now.size() > 5)
            at = at.addSecs(now.mid(6).toInt());
        const NarrowCard got = NarrowCard::make(phase, checkIn, lock, at);
        const QString line = kinds.at(int(got.kind)) + u'|' + QString::number(got.progress) + u'|' + got.centre + u'|'
            + QString::number(int(got.smallCentre)) + u'|' + QString::number(int(got.jokers));
        QCOMPARE(line, card);
    }
};

} // namespace tst_sidebarrules

// No application object is created, so these tests must not use anything that needs one, such as
// an event loop.
QTEST_APPLESS_MAIN(tst_sidebarrules::TestSidebarRules)
#include "tst_sidebarrules.moc"
