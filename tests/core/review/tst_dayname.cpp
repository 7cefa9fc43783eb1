/*
 * Checks that Review::dayName turns a day key into the weekday's name in a given locale, long or
 * short, and hands back text that is not a day key unchanged.
 */
#include "review/DayName.h"
#include "support/Calendar.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_dayname {

class TestDayName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldNameTheWeekdayOfADayKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("shortName");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("monday, full, German") << u"2024-03-04"_s << false << german << u"Montag"_s;
        // The expected text comes from QLocale itself, where Monday is day 1, because the
        // abbreviation depends on the locale data in use.
        QTest::newRow("monday, short, German")
            << u"2024-03-04"_s << true << german << german.dayName(1, QLocale::ShortFormat);
        QTest::newRow("monday, full, English") << u"2024-03-04"_s << false << english << u"Monday"_s;
        QTest::newRow("sunday, short, English") << u"2024-03-10"_s << true << english << u"Sun"_s;
        QTest::newRow("no day key") << u"tomorrow"_s << false << german << u"tomorrow"_s;
    }
    // Midnight on 4 March in Kathmandu, at UTC+05:45, is 18:15 UTC on 3 March. Reading that
    // instant in UTC would turn Monday into Sunday.
    void shouldNameTheWeekdayOfADayKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, shortName);
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        // Kathmandu's odd offset must not move the day.
        QCOMPARE(Review::dayName(key, shortName, Calendar(QTimeZone("Asia/Kathmandu")), locale), name);
    }
};

} // namespace tst_dayname

QTEST_GUILESS_MAIN(tst_dayname::TestDayName)
#include "tst_dayname.moc"
