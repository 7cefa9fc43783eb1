/*
 * Fixes the exact text of a bug report, since its lines are found by position as well as by name.
 * The summary turns a set of facts into nine lines, and the full file puts the same summary in
 * front of a settings section. The tests therefore build the expected start of the file from the
 * summary itself and then read the settings by line index. Adding or moving a line in either part
 * shifts those indexes.
 */
#include "model/DaySettings.h"
#include "shell/BugReport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_bugreport {

class TestBugReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWriteNineLinesWithoutFinalLineFeed()
    {
        // given
        const BugReport::Facts facts { u"1.4"_s, u"27"_s, u"Debian GNU/Linux 12 (bookworm)"_s, u"x86_64"_s, u"de"_s,
            u"full"_s, u"notDetermined"_s, true, 12, 9 };
        // when
        const QString text = BugReport::summary(facts);
        // then
        QCOMPARE(text,
            u"app: 1.4 (27)\n"
            "system: Debian GNU/Linux 12 (bookworm)\n"
            "arch: x86_64\n"
            "language: de\n"
            "calendar: full\n"
            "reminders: notDetermined\n"
            "accessibility: granted\n"
            "planItems: 12\n"
            "routines: 9"_s);
    }

    void shouldNameMissingFacts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("accessibilityLine");
        // The question mark is an ordinary version string and is printed as given.
        QTest::newRow("missing version") << u"?"_s << false << u"app: ? (27)"_s << u"accessibility: missing"_s;
        QTest::newRow("trusted") << u"1.4"_s << true << u"app: 1.4 (27)"_s << u"accessibility: granted"_s;
    }
    void shouldNameMissingFacts()
    {
        QFETCH(QString, version);
        QFETCH(bool, trusted);
        QFETCH(QString, firstLine);
        QFETCH(QString, accessibilityLine);
        // The facts not set below keep their defaults, and the summary must still have nine lines.
        BugReport::Facts facts;
        facts.appVersion = version;
        facts.build = u"27"_s;
        facts.accessibility = trusted;
        const QStringList lines = BugReport::summary(facts).split(u'\n');
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], firstLine);
        QCOMPARE(lines[6], accessibilityLine);
    }

    void shouldAppendTheSettingsAfterAnEmptyLine()
    {
        // given
        DaySettings settings;
        // Given out of order on purpose: the report lists the days in ascending order, as 2,4,6.
        settings.workdays = { 6, 2, 4 };
        settings.providerOrder = { LLMProvider::Anthropic, LLMProvider::OpenRouter };
        settings.blockedBundleIDs.clear();
        // Thirty recognisable ids, so the test can tell a count from a list of names.
        for (int i = 0; i < 30; ++i)
            settings.blockedBundleIDs.append(u"app.number.%1"_s.arg(i));
        settings.hardMode = false;
        settings.language = u"de"_s;
        const BugReport::Facts facts { u"1.4"_s, u"27"_s, u"Debian"_s, u"x86_64"_s, u"de"_s, u"full"_s, u"full"_s,
            false, 3, 4 };
        // when
        const QString text = BugReport::file(facts, settings);
        // then
        QVERIFY(text.startsWith(BugReport::summary(facts) + u"\n\n[settings]\n"_s));
        QVERIFY(text.endsWith(u"languageSetting: de\n"_s));
        // The file ends with one line feed, unlike the summary, which has none.
        QVERIFY(!text.endsWith(u"\n\n"_s));
        // 13 is the length of the separator: two line feeds, the 10 characters of "[settings]" and
        // one more line feed. Chopping the final line feed keeps split() from adding an empty last
        // entry.
        const QStringList lines = text.mid(BugReport::summary(facts).size() + 13).chopped(1).split(u'\n');
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[0], u"wake: %1"_s.arg(settings.wakeDefault));
        QCOMPARE(lines[4], u"workdays: 2,4,6"_s);
        QCOMPARE(lines[8], u"hardMode: false"_s);
        // Unlike the work days, the providers keep the order they were given, because that order
        // is the setting.
        QCOMPARE(lines[13], u"providerOrder: anthropic,openRouter"_s);
        QCOMPARE(lines[15], u"blockedApps: 30"_s);
        // The report gives the number of blocked applications but must not reveal which ones they
        // are.
        QVERIFY(!text.contains(u"app.number"_s));
    }

    void shouldWriteAnEmptyWorkdayList()
    {
        DaySettings settings;
        settings.workdays.clear();
        // An empty set keeps its line, with the space after the colon, so the positions of the
        // following lines do not move.
        QVERIFY(BugReport::file({}, settings).contains(u"\nworkdays: \n"_s));
    }
};

} // namespace tst_bugreport

QTEST_GUILESS_MAIN(tst_bugreport::TestBugReport)
#include "tst_bugreport.moc"
