/*
 * Writes fixed dates through the patterns that DatePattern builds for a locale and compares the
 * text with what that locale should show. Qt Test calls a function ending in _data first to fill a
 * table, then runs the function of the same name once per row. Pattern and text go through the
 * same QLocale, so order, points and quoted words come from the pattern, while month names come
 * from the locale.
 */
#include "support/DatePattern.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_datepattern {

class DatePatternTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWriteADayWithItsMonthAsTheLocaleDoes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withYear");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German day with a point") << "de_DE" << false << "20. Okt.";
        QTest::newRow("German with year") << "de_DE" << true << "20. Okt. 2026";
        QTest::newRow("American month first") << "en_US" << false << "Oct 20";
        QTest::newRow("American with year") << "en_US" << true << "Oct 20, 2026";
        QTest::newRow("British day first") << "en_GB" << false << "20 Oct";
        QTest::newRow("French") << "fr_FR" << false << "20 oct.";
        QTest::newRow("Japanese numeric month") << "ja_JP" << false << "10月20日";
        QTest::newRow("Japanese with year") << "ja_JP" << true << "2026年10月20日";
        QTest::newRow("Hungarian point after the day") << "hu_HU" << false << "okt. 20.";
        // The quoted word between day and month stays, while the Danish and Russian rows expect no
        // word before the day or after the year.
        QTest::newRow("Spanish quoted word between") << "es_ES" << false << "20 de oct";
        QTest::newRow("Danish quoted word before") << "da_DK" << false << "20. okt.";
        QTest::newRow("Russian without the year's word") << "ru_RU" << true << "20 окт. 2026";
        QTest::newRow("C") << "C" << false << "20 Oct";
    }
    void shouldWriteADayWithItsMonthAsTheLocaleDoes()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withYear);
        QFETCH(QString, expected);
        const QLocale here(locale);
        // Day 20 and month 10 differ, so a pattern that swaps the two shows up in the numeric
        // Japanese rows as well.
        QCOMPARE(here.toString(QDate(2026, 10, 20), DatePattern::dayMonth(here, withYear)), expected);
    }

    // The short date's day and month without its year, the month in two digits: "8.03." in
    // German, "03/8" in American English, as a chip beside a field that shows "3/4/25".
    void shouldWriteTheNumericDayAndMonthOfTheShortDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German with the closing point") << "de_DE"
                                                       << "8.03.";
        QTest::newRow("American month first") << "en_US"
                                              << "03/8";
        QTest::newRow("British day first") << "en_GB"
                                           << "8/03";
        QTest::newRow("Japanese year first") << "ja_JP"
                                             << "03/8";
    }
    void shouldWriteTheNumericDayAndMonthOfTheShortDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QLocale here(locale);
        // 8 March has one digit for day and month alike, so "8/03" proves that the month is padded
        // and the day is not.
        QCOMPARE(here.toString(QDate(2025, 3, 8), DatePattern::numericDayMonth(here)), expected);
    }
};

} // namespace tst_datepattern

QTEST_MAIN(tst_datepattern::DatePatternTest)
#include "tst_datepattern.moc"
