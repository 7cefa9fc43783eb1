/*
 * Checks that the facts about an installation become nine "key: value" lines in a fixed order. One
 * test compares the complete text, and the other splits it and looks only at the lines that change
 * with the version and the accessibility flag.
 */
#include "shell/BugReport.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBugReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The facts are filled by position, so their order here must follow the members of the struct.
    // The flag true is written as "granted".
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
        // The question mark is passed in as the version and written unchanged.
        QTest::newRow("missing version") << u"?"_s << false << u"app: ? (27)"_s << u"accessibility: missing"_s;
        QTest::newRow("trusted") << u"1.4"_s << true << u"app: 1.4 (27)"_s << u"accessibility: granted"_s;
    }
    void shouldNameMissingFacts()
    {
        QFETCH(QString, version);
        QFETCH(bool, trusted);
        QFETCH(QString, firstLine);
        QFETCH(QString, accessibilityLine);
        BugReport::Facts facts;
        facts.appVersion = version;
        facts.build = u"27"_s;
        facts.accessibility = trusted;
        const QStringList lines = BugReport::summary(facts).split(u'\n');
        // A failed comparison leaves the test here, so the indexes below stay in range. A final
        // line feed would give ten parts.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], firstLine);
        QCOMPARE(lines[6], accessibilityLine);
    }
};

QTEST_GUILESS_MAIN(TestBugReport)
#include "tst_bugreport.moc"
