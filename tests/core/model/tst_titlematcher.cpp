/*
 * Pins how titles are folded into words, when two titles count as naming the same block, and when
 * a routine relates to an event through synonyms. Qt Test runs each slot once per row of the _data
 * method that shares its name, and the slot fetches the columns by name, so column names and types
 * must agree in both. The first table fixes the folding; the rows of the other two show
 * comparisons that work on whole folded words rather than on raw text.
 */
#include "model/TitleMatcher.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_titlematcher {

class TestTitleMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldNormaliseTitlesIntoWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("normalForm");
        QTest::newRow("hyphen and number")
            << u"Team-Meeting 2"_s << QStringList { u"team"_s, u"meeting"_s, u"2"_s } << u"team meeting 2"_s;
        // Outer and doubled blanks leave no empty words behind, and the hyphen splits just as a
        // blank does, so "Stand-up!" gives two words.
        QTest::newRow("blanks and punctuation")
            << u"  Daily  Stand-up!  "_s << QStringList { u"daily"_s, u"stand"_s, u"up"_s } << u"daily stand up"_s;
        // The accent is stripped rather than spelled out: "ü" becomes "u", not "ue".
        QTest::newRow("diacritics") << u"Liegestütz"_s << QStringList { u"liegestutz"_s } << u"liegestutz"_s;
        QTest::newRow("full width") << u"\uFF27\uFF59\uFF4D"_s << QStringList { u"gym"_s } << u"gym"_s;
        // A title without letters or digits is valid input and yields no words and an empty normal
        // form.
        QTest::newRow("only punctuation and emoji") << u"!! \U0001F3CB\uFE0F ??"_s << QStringList {} << QString();
    }
    void shouldNormaliseTitlesIntoWords()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, words);
        QFETCH(QString, normalForm);

        QCOMPARE(TitleMatcher::words(title), words);
        QCOMPARE(TitleMatcher::normalForm(title), normalForm);
    }

    void shouldMatchTitlesNamingTheSameBlock_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("matches");
        QTest::newRow("word inside longer title") << u"Daily Standup"_s << u"Standup"_s << true;
        QTest::newRow("hyphen against blank") << u"Team-Meeting"_s << u"team meeting"_s << true;
        QTest::newRow("case") << u"Gym"_s << u"gym"_s << true;
        QTest::newRow("accents, punctuation, spacing") << u"Café-Runde"_s << u"  cafe   runde "_s << true;
        QTest::newRow("full-width letters") << u"\uFF39\uFF4F\uFF47\uFF41"_s << u"yoga"_s << true;
        // "yoga" is a prefix of "yogakurs", so a plain substring search would wrongly match here.
        QTest::newRow("not a whole word") << u"Yoga"_s << u"Yogakurs"_s << false;
        QTest::newRow("words must be adjacent") << u"Team Meeting"_s << u"Team weekly Meeting"_s << false;
        QTest::newRow("words must be in order") << u"Meeting Team"_s << u"Team Meeting Sync"_s << false;
        QTest::newRow("same number") << u"Meeting 2"_s << u"meeting 2"_s << true;
        // Numbers are words like others: "meeting 2" is a contiguous run in "team meeting 2", and
        // "meeting" is one in "meeting 2", while 2 against 3 differs.
        QTest::newRow("number inside longer") << u"Meeting 2"_s << u"Team Meeting 2"_s << true;
        QTest::newRow("shorter without number") << u"Meeting 2"_s << u"Meeting"_s << true;
        QTest::newRow("other number") << u"Meeting 2"_s << u"Meeting 3"_s << false;
        // No words means no match, even for identical titles; otherwise an empty word list would
        // be contained in every title.
        QTest::newRow("only punctuation, identical") << u"!!!"_s << u"!!!"_s << false;
        QTest::newRow("only emoji, identical") << u"\U0001F389"_s << u"\U0001F389"_s << false;
        // The next rows fix the minimum length: one character does not match even when equal, two
        // match only as the whole title, three also match inside a longer one.
        QTest::newRow("one letter, identical") << u"X"_s << u"x"_s << false;
        QTest::newRow("one digit, identical") << u"1"_s << u"1"_s << false;
        QTest::newRow("one letter inside longer") << u"X"_s << u"Projekt X"_s << false;
        QTest::newRow("two letters, equal") << u"Ab"_s << u"ab!"_s << true;
        QTest::newRow("two letters inside longer") << u"Ab"_s << u"Ab Workshop"_s << false;
        QTest::newRow("three letters inside longer") << u"Abc"_s << u"Abc Workshop"_s << true;
        // Three code points but two graphemes, because the vowel sign joins the first letter. The
        // title is therefore treated like "Ab" and does not match inside a longer one.
        QTest::newRow("three characters counted as graphemes")
            << u"\u0915\u093F\u0924"_s << u"\u0915\u093F\u0924 x"_s << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void shouldMatchTitlesNamingTheSameBlock()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, matches);

        QCOMPARE(TitleMatcher::match(a, b), matches);
        // Matching is symmetric, so each row is checked in both argument orders.
        QCOMPARE(TitleMatcher::match(b, a), matches);
    }

    void shouldRelateRoutineToEventBySynonyms_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("synonymous");
        QTest::newRow("sport and gym") << u"Sport"_s << u"Gym"_s << true;
        QTest::newRow("training routine, workout event") << u"Training"_s << u"Workout am Abend"_s << true;
        QTest::newRow("lunch inside routine") << u"Mittagspause mit Lunch"_s << u"Lunch"_s << true;
        QTest::newRow("walk as whole event") << u"Abends walk"_s << u"Walk"_s << true;
        // "training" and "walk" count on the event side only as the whole title, while the routine
        // may carry them among other words, as in "Abends walk".
        QTest::newRow("training not whole event title") << u"Sport"_s << u"Training mit Team"_s << false;
        QTest::newRow("training whole event, fitness routine") << u"Fitness"_s << u"Training"_s << true;
        QTest::newRow("training whole event, lunch routine") << u"Lunch"_s << u"Training"_s << false;
        QTest::newRow("same word") << u"Gym"_s << u"Gym"_s << true;
        QTest::newRow("words compared whole") << u"Mittagspause"_s << u"Mittag"_s << false;
        QTest::newRow("folded before lookup") << u"SPAZIERGANG"_s << u"Spaziergang im Park"_s << true;
        QTest::newRow("walk inside event title") << u"Walk"_s << u"Walk and talk"_s << false;
        QTest::newRow("no group applies") << u"Sport"_s << u"Zahnarzt"_s << false;
    }
    void shouldRelateRoutineToEventBySynonyms()
    {
        QFETCH(QString, routine);
        QFETCH(QString, event);
        QFETCH(bool, synonymous);

        // Argument order matters: routine "Abends walk" relates to event "Walk", but routine
        // "Walk" does not relate to event "Walk and talk".
        QCOMPARE(TitleMatcher::synonymous(routine, event), synonymous);
    }
};

} // namespace tst_titlematcher

QTEST_GUILESS_MAIN(tst_titlematcher::TestTitleMatcher)
#include "tst_titlematcher.moc"
