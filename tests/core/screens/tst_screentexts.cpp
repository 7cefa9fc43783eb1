// How the full-screen screens write times of day and name applications.

#include "screens/AppDisplayName.h"
#include "screens/EngineTime.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ScreenTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineTimeShouldFollowTheLocalesShortPattern_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German") << u"de_DE"_s << u"14:05"_s;
        QTest::newRow("US English") << u"en_US"_s << u"2:05\u202fPM"_s;
    }

    void engineTimeShouldFollowTheLocalesShortPattern()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);

        // 13:05:42 UTC is 14:05:42 in Berlin in winter: no seconds, no date.
        const QDateTime instant(QDate(2025, 1, 10), QTime(13, 5, 42), Qt::UTC);
        const QString text = engineTime(instant, QLocale(locale), QTimeZone("Europe/Berlin"));
        // Locale data differ in the blank before the day half; the digits and the marker do not.
        QCOMPARE(QString(text).replace(u'\u202f', u' '), QString(expected).replace(u'\u202f', u' '));
    }

    void appDisplayNameShouldPreferTheEntrysName_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<std::optional<QString>>("entryName");
        QTest::addColumn<QString>("expected");

        QTest::newRow("installed") << u"org.gnome.Terminal"_s << std::optional<QString>(u"Terminal"_s)
                                   << u"Terminal"_s;
        QTest::newRow("not installed") << u"com.example.Notes"_s << std::optional<QString>() << u"Notes"_s;
        QTest::newRow("entry without a name") << u"com.example.Notes"_s << std::optional<QString>(u""_s)
                                              << u"Notes"_s;
        QTest::newRow("trailing dot") << u"com.example."_s << std::optional<QString>() << u"example"_s;
        QTest::newRow("empty") << QString() << std::optional<QString>() << QString();
        QTest::newRow("only dots") << u"..."_s << std::optional<QString>() << u"..."_s;
    }

    void appDisplayNameShouldPreferTheEntrysName()
    {
        QFETCH(QString, appId);
        QFETCH(std::optional<QString>, entryName);
        QFETCH(QString, expected);

        QCOMPARE(AppDisplayName::name(appId, entryName), expected);
    }
};

QTEST_GUILESS_MAIN(ScreenTextsTest)
#include "tst_screentexts.moc"
