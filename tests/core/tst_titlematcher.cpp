/*
 * These tests pin down how titles are split into words, compared with each other and related
 * through synonyms. Qt Test runs each test slot once per row of the table that its _data partner
 * fills, and the slot reads the columns back by name. Splitting is checked first because the
 * matching rows turn on whole folded words, not on raw text.
 */
#include "planner/TitleMatcher.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTitleMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldSplitTitlesIntoFoldedWords()
    {
        QCOMPARE(TitleMatcher::words(u"Team-Meeting 2"_s), (QStringList { u"team"_s, u"meeting"_s, u"2"_s }));
        QCOMPARE(TitleMatcher::words(u"  Daily Stand-up!  "_s), (QStringList { u"daily"_s, u"stand"_s, u"up"_s }));
        // The emoji separates words just as the dashes do. A title without letters or digits must
        // give an empty list, not a list of empty strings.
        QVERIFY(TitleMatcher::words(u"--- 🎉 ---"_s).isEmpty());
    }

    void shouldMatchTitlesNamingTheSameBlock_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("matches");
        QTest::newRow("sub-phrase") << u"Daily Standup"_s << u"Standup"_s << true;
        QTest::newRow("case and hyphen") << u"Team-Meeting"_s << u"team meeting"_s << true;
        QTest::newRow("accents and punctuation") << u"Café-Runde"_s << u"cafe runde"_s << true;
        QTest::newRow("full width") << u"Ｇｙｍ"_s << u"gym"_s << true;
        QTest::newRow("not a whole word") << u"Yoga"_s << u"Yogakurs"_s << false;
        QTest::newRow("number is a word") << u"Meeting 2"_s << u"Team Meeting 2"_s << true;
        // The number has to agree: the words are meeting and 2 against meeting and 3, so neither
        // list contains the other.
        QTest::newRow("other number") << u"Meeting 2"_s << u"Meeting 3"_s << false;
        QTest::newRow("word inside longer title") << u"Meeting 2"_s << u"Meeting"_s << true;
        QTest::newRow("two characters equal") << u"Ab"_s << u"ab!"_s << true;
        // A two-character title matches only when the whole titles are equal after folding. "Ab"
        // equals "ab!", but being one word of "Ab cd" is not enough.
        QTest::newRow("two characters inside") << u"Ab"_s << u"Ab cd"_s << false;
        // One character is too little even for two identical titles.
        QTest::newRow("one character") << u"X"_s << u"X"_s << false;
        QTest::newRow("punctuation only") << u"!!!"_s << u"!!!"_s << false;
    }
    void shouldMatchTitlesNamingTheSameBlock()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, matches);
        QCOMPARE(TitleMatcher::match(a, b), matches);
        // Matching must not depend on the argument order, so every row is also checked with its
        // titles swapped.
        QCOMPARE(TitleMatcher::match(b, a), matches);
    }

    void shouldRelateRoutineToEventBySynonyms_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("synonymous");
        QTest::newRow("sport and gym") << u"Sport"_s << u"Gym"_s << true;
        QTest::newRow("training and workout") << u"Training"_s << u"Workout am Abend"_s << true;
        QTest::newRow("lunch") << u"Mittagspause mit Lunch"_s << u"Lunch"_s << true;
        QTest::newRow("walk as whole title") << u"Abends walk"_s << u"Walk"_s << true;
        // "Training" counts as a synonym of "Sport" only when it is the entire title, so the extra
        // words "mit Team" break the relation. "Workout am Abend" above keeps it despite its extra
        // words.
        QTest::newRow("training only as whole title") << u"Sport"_s << u"Training mit Team"_s << false;
        QTest::newRow("fitness and training") << u"Fitness"_s << u"Training"_s << true;
        QTest::newRow("lunch and training") << u"Lunch"_s << u"Training"_s << false;
        QTest::newRow("whole words only") << u"Mittagspause"_s << u"Mittag"_s << false;
    }
    void shouldRelateRoutineToEventBySynonyms()
    {
        QFETCH(QString, routine);
        QFETCH(QString, event);
        QFETCH(bool, synonymous);
        QCOMPARE(TitleMatcher::synonymous(routine, event), synonymous);
    }
};

QTEST_GUILESS_MAIN(TestTitleMatcher)
#include "tst_titlematcher.moc"
