/*
 * Checks how a time of day becomes a phase of the dock, and that mascot poses are recognised by
 * their exact raw names. The phase comes from three minutes of the day: the current one, the work
 * start and the work end. A second form of the function takes an instant and a calendar and reads
 * the local minute first, so the table covers the limits and one more test covers the zones.
 */
#include "shell/DockPhase.h"
#include "support/Calendar.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_dockphase {

class TestDockPhase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Night is decided first, before 300 and from 1320 on. Then anything before the work start is
    // morning, before the work end is day, and the rest is evening. The start of a phase is
    // inclusive.
    void shouldFollowWorkHoursAndNight_data()
    {
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("workStart");
        QTest::addColumn<int>("workEnd");
        QTest::addColumn<DockPhase>("phase");
        // Keeps the values in the order of the columns, since QTest fills them by position.
        const auto row = [](const char *name, int minute, int start, int end, DockPhase phase) {
            QTest::newRow(name) << minute << start << end << phase;
        };
        row("04:59 night", 299, 480, 1020, DockPhase::Night);
        row("05:00 morning", 300, 480, 1020, DockPhase::Morning);
        row("07:59 morning", 479, 480, 1020, DockPhase::Morning);
        row("08:00 day at work start", 480, 480, 1020, DockPhase::Day);
        row("16:59 day", 1019, 480, 1020, DockPhase::Day);
        row("17:00 evening at work end", 1020, 480, 1020, DockPhase::Evening);
        row("21:59 evening", 1319, 480, 1020, DockPhase::Evening);
        row("22:00 night", 1320, 480, 1020, DockPhase::Night);
        // Work runs from 04:00 to 23:00 in this row and the next two, yet the night limits still
        // cut it at both ends.
        row("early work still night at 04:30", 270, 240, 1380, DockPhase::Night);
        row("early work day at 05:00", 300, 240, 1380, DockPhase::Day);
        row("late work night at 22:00", 1320, 240, 1380, DockPhase::Night);
        row("end before start: before start", 400, 600, 500, DockPhase::Morning);
        // Minute 700 is past the start at 600 and also past the end at 500, so no day phase is
        // left between morning and evening.
        row("end before start: after start", 700, 600, 500, DockPhase::Evening);
        // An empty work span goes straight from morning to evening.
        row("end equals start", 600, 600, 600, DockPhase::Evening);
    }
    void shouldFollowWorkHoursAndNight()
    {
        QFETCH(int, minute);
        QFETCH(int, workStart);
        QFETCH(int, workEnd);
        QFETCH(DockPhase, phase);
        QCOMPARE(dockPhaseAt(minute, workStart, workEnd), phase);
    }

    void shouldReadTheLocalClockOfTheCalendar()
    {
        // given 20:30 UTC, which is 21:30 in Berlin in winter and 02:15 next day in Kathmandu
        const QDateTime instant(QDate(2026, 1, 15), QTime(20, 30), QTimeZone::utc());
        // then
        QCOMPARE(dockPhaseAt(instant, 480, 1020, Calendar(QTimeZone("Europe/Berlin"))), DockPhase::Evening);
        // Kathmandu is 5 h 45 min ahead of UTC, so an offset handled in whole hours would not give
        // the right minute.
        QCOMPARE(dockPhaseAt(instant, 480, 1020, Calendar(QTimeZone("Asia/Kathmandu"))), DockPhase::Night);
    }

    void shouldKnowMascotPosesOnlyByTheirExactNames()
    {
        QCOMPARE(Json::fromRawValue<MascotPose>(u"nacht"), std::optional(MascotPose::Nacht));
        // The match is case-sensitive, and an unknown name gives an empty optional instead of a
        // default pose.
        QCOMPARE(Json::fromRawValue<MascotPose>(u"Nacht"), std::nullopt);
        QCOMPARE(Json::fromRawValue<MascotPose>(u"sleep"), std::nullopt);
        // Guards the number of poses: adding or removing one has to be matched here.
        QCOMPARE(Json::allCases<MascotPose>().size(), std::size_t(9));
    }
};

} // namespace tst_dockphase

QTEST_GUILESS_MAIN(tst_dockphase::TestDockPhase)
#include "tst_dockphase.moc"
