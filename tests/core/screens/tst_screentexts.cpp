// How the full-screen screens write times of day, name applications and measure the sitting bar.

#include "screens/AppDisplayName.h"
#include "screens/EngineTime.h"
#include "screens/SittingBar.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_screentexts {

class ScreenTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern comes from the locale passed in, not from the system's: German gives a 24-hour
    // clock, US English a 12-hour one with a day half.
    void engineTimeShouldFollowTheLocalesShortPattern_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German") << u"de_DE"_s << u"14:05"_s;
        // U+202F is the narrow no-break space that newer locale data put before PM.
        QTest::newRow("US English") << u"en_US"_s << u"2:05\u202fPM"_s;
    }

    void engineTimeShouldFollowTheLocalesShortPattern()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);

        // 13:05:42 UTC is 14:05:42 in Berlin in winter: no seconds, no date.
        const QDateTime instant(QDate(2025, 1, 10), QTime(13, 5, 42), Qt::UTC);
        // Both the zone and the locale are arguments, so the result does not hang on the machine
        // that runs the test.
        const QString text = engineTime(instant, QLocale(locale), QTimeZone("Europe/Berlin"));
        // Locale data differ in the blank before the day half; the digits and the marker do not.
        QCOMPARE(QString(text).replace(u'\u202f', u' '), QString(expected).replace(u'\u202f', u' '));
    }

    // A non-empty entry name wins. Otherwise the last non-empty part between the dots of the id is
    // used.
    void appDisplayNameShouldPreferTheEntrysName_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<std::optional<QString>>("entryName");
        QTest::addColumn<QString>("expected");

        QTest::newRow("installed") << u"org.gnome.Terminal"_s << std::optional<QString>(u"Terminal"_s) << u"Terminal"_s;
        QTest::newRow("not installed") << u"com.example.Notes"_s << std::optional<QString>() << u"Notes"_s;
        // An empty name counts as no name, so the result falls back to the id just as for an
        // application without an entry.
        QTest::newRow("entry without a name") << u"com.example.Notes"_s << std::optional<QString>(u""_s) << u"Notes"_s;
        // The part after the final dot is empty and is passed over, which leaves "example".
        QTest::newRow("trailing dot") << u"com.example."_s << std::optional<QString>() << u"example"_s;
        QTest::newRow("empty") << QString() << std::optional<QString>() << QString();
        // With no usable part at all the id comes back whole, so a non-empty id does not end up as
        // a blank label.
        QTest::newRow("only dots") << u"..."_s << std::optional<QString>() << u"..."_s;
    }

    void appDisplayNameShouldPreferTheEntrysName()
    {
        QFETCH(QString, appId);
        QFETCH(std::optional<QString>, entryName);
        QFETCH(QString, expected);

        QCOMPARE(AppDisplayName::name(appId, entryName), expected);
    }

    // Seconds are cut off, not rounded: 3599 s are 59 min 59 s and read "59". From 3600 s on the
    // form changes to hours and two-digit minutes.
    void sittingDurationShouldBeMinutesThenHours_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("59 s") << 59 << u"0"_s;
        QTest::newRow("3599 s") << 3599 << u"59"_s;
        QTest::newRow("3600 s") << 3600 << u"1:00"_s;
        QTest::newRow("5400 s") << 5400 << u"1:30"_s;
        // 37000 s are 10 h and 1000 s, and 1000 / 60 gives 16 whole minutes.
        QTest::newRow("37000 s") << 37000 << u"10:16"_s;
    }

    void sittingDurationShouldBeMinutesThenHours()
    {
        QFETCH(int, seconds);
        QFETCH(QString, expected);

        QCOMPARE(SittingBar::duration(seconds), expected);
    }

    void sittingBarShouldColourApplicationsByFirstAppearance()
    {
        // Safari comes twice but takes one place in the order, so its two stretches share a
        // colour. The four short entries bring the list to six names, one more than there are
        // colours.
        const QList<SittingTracker::Segment> segments { { u"safari"_s, 1200 }, { u"mail"_s, 600 }, { u"safari"_s, 300 },
            { u"a"_s, 1 }, { u"b"_s, 1 }, { u"c"_s, 1 }, { u"d"_s, 1 } };
        const QStringList order = SittingBar::order(segments);
        QCOMPARE(order, (QStringList { u"safari"_s, u"mail"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
        QCOMPARE(SittingBar::colorIndex(order, u"safari"_s), 0);
        QCOMPARE(SittingBar::colorIndex(order, u"mail"_s), 1);
        QCOMPARE(SittingBar::colorIndex(order, u"d"_s), 0); // the sixth shares the first's colour
        // A name outside the order gets the first colour instead of an invalid index.
        QCOMPARE(SittingBar::colorIndex(order, u"unknown"_s), 0);
    }

    // A piece is its share of the strip less 2 points for the gap: 1200 / 2100 * 632 = 361.1429,
    // less 2 is 359.1429.
    void sittingBarPiecesShouldShareTheStrip_data()
    {
        QTest::addColumn<QList<double>>("seconds");
        QTest::addColumn<QList<double>>("expected");

        // 2100 s over 632 points: the pieces and their gaps fill 630.
        QTest::newRow("three stretches") << QList<double> { 1200, 600, 300 }
                                         << QList<double> { 359.1429, 178.5714, 88.2857 };
        // 3 s of 7203 would get 0.26 points and fall below zero after the gap, so the minimum
        // width of 2 applies and the stretch stays visible.
        QTest::newRow("a few seconds among hours") << QList<double> { 7200, 3 } << QList<double> { 629.7368, 2 };
        // The total counts as at least one second: 0.5 / 1 * 632 = 316, less 2 is 314. Without
        // that floor the single piece would fill the strip.
        QTest::newRow("half a second in all") << QList<double> { 0.5 } << QList<double> { 314 };
    }

    void sittingBarPiecesShouldShareTheStrip()
    {
        QFETCH(QList<double>, seconds);
        QFETCH(QList<double>, expected);

        QList<SittingTracker::Segment> segments;
        for (double s : seconds)
            segments.append({ u"app"_s, s });
        const QList<double> widths = SittingBar::widths(segments, 632);
        // Equal lengths come first, because the loop indexes both lists with the same i.
        QCOMPARE(widths.size(), expected.size());
        // The expected widths are rounded to four decimals, so an exact comparison would fail.
        for (qsizetype i = 0; i < widths.size(); ++i)
            QVERIFY2(qAbs(widths[i] - expected[i]) < 0.01, qPrintable(QString::number(widths[i])));
    }
};

} // namespace tst_screentexts

// Runs with a QCoreApplication and without a GUI, so no display is needed. The moc include below
// is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_screentexts::ScreenTextsTest)
#include "tst_screentexts.moc"
