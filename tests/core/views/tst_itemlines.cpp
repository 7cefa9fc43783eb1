/*
 * These tests check the short texts shown for a plan item and for a plan's changes: minutes left,
 * the detail line and the change count. The text source is replaced by one that echoes its key and
 * arguments, so the expected strings show which text was requested without relying on real
 * translations. Dates are still formatted for real, which is why the locale is passed in and the
 * calendar comes from the fixture day.
 */
#include "DayFixture.h"
#include "model/DayPlan.h"
#include "views/ItemLines.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_itemlines {

using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

const Day today;

// Answers "key|argument|…" so the tests see which key was asked with which arguments.
UiTexts echoTexts(QLocale locale = QLocale(QLocale::German, QLocale::Germany))
{
    // The lookup returns the key alone when there are no arguments. With the key item.deadline and
    // the argument "3. Okt." it returns "item.deadline|3. Okt.". Tests that need another date
    // format pass their own locale.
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

class TestItemLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRoundMinutesLeftUp_data()
    {
        QTest::addColumn<int>("secondsBeforeEnd");
        QTest::addColumn<int>("expected");
        // A started minute counts in full: 61 seconds give 2 and 60 seconds give 1. Past the end
        // the result stays at 0 and does not turn negative.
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

        // The block runs from 09:00 for 60 minutes, so it ends at 10:00. With 61 seconds left the
        // clock stands at 09:58:59, and with -30 at 10:00:30.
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
        QTest::newRow("deadline and notes")
            << true << std::optional(u"call back"_s) << none << none << u"item.deadline|3. Okt. · call back"_s;
        // The source label is the last resort, used when there are no notes, no location and no
        // calendar name.
        QTest::newRow("only the source label") << false << none << none << none << u"source.quickInput"_s;
        QTest::newRow("location before calendar name")
            << false << none << std::optional(u"Room 4"_s) << std::optional(u"Work"_s) << u"Room 4"_s;
        QTest::newRow("calendar name") << false << none << none << std::optional(u"Work"_s) << u"Work"_s;
        // Notes that are present but empty still count as notes. They keep the source label from
        // stepping in, so the line is empty.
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
        // Details are created only for rows that fill one of their fields. The other rows
        // therefore also prove that an item without details is handled.
        if (deadline || location || calendarName) {
            ItemDetails details;
            details.location = location;
            details.calendarName = calendarName;
            // Late evening in Berlin is still the 3rd there, whatever the day in UTC.
            if (deadline)
                details.deadline = Day(QDate(2026, 10, 3)).at(u"23:30");
            item.details = details;
        }

        QCOMPARE(ItemLines::detailLine(item, echoTexts(), today.calendar()), expected);
    }

    void shouldWriteDeadlineMonthFirstInEnglish()
    {
        PlanItem item = block(today, u"a"_s, u"09:00", 30);
        // The details exist here but hold only a deadline, so the second part of the line still
        // falls back to the source label.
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
        QTest::newRow("none") << 0 << u"changes.none"_s;
        QTest::newRow("one") << 1 << u"changes.one"_s;
        // Only the plural text receives the count as an argument; none and one have keys of their
        // own.
        QTest::newRow("two") << 2 << u"changes.many|2"_s;
    }
    void shouldCountChanges()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        DayPlan plan;
        // Default changes are enough because the text depends on how many there are, not on what
        // they say.
        for (int i = 0; i < count; ++i)
            plan.changes.append(PlanChange {});

        QCOMPARE(ItemLines::changesText(plan, echoTexts()), expected);
    }
};

} // namespace tst_itemlines

QTEST_GUILESS_MAIN(tst_itemlines::TestItemLines)
#include "tst_itemlines.moc"
