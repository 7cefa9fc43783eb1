/*
 * Pins the text helpers with fixed Unicode samples: folding, splitting into words, counting and
 * cutting by visible character, two kinds of trimming, and the written form of a UUID. The slots
 * share no state, so they can run in any order. Apart from the UUID check, the samples come row by
 * row from the _data slot of the same name.
 */
#include "support/Text.h"
#include "support/Uuid.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_text {

class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFoldCaseDiacriticsAndWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("umlaut") << u"Liegestütz"_s << u"liegestutz"_s;
        // The accent is a code point of its own after the e and must vanish just as one built into
        // the letter does.
        QTest::newRow("decomposed accent") << u"Cafe\u0301"_s << u"cafe"_s;
        QTest::newRow("accented capital") << u"ÉCOLE"_s << u"ecole"_s;
        QTest::newRow("sharp s folds fully") << u"Straße"_s << u"strasse"_s;
        QTest::newRow("capital sharp s") << u"STRA\u1E9EE"_s << u"strasse"_s;
        // One code point becomes two letters here, so folded text can be longer than its source
        // and positions in it do not carry over: three ligatures give the six letters of fiffst.
        QTest::newRow("ligatures fold fully") << u"\uFB01\uFB00\uFB06"_s << u"fiffst"_s;
        QTest::newRow("armenian ligature") << u"\uFB13"_s << u"\u0574\u0576"_s;
        // Lower-casing U+0130 in full gives an i followed by a combining dot, which has to go too.
        QTest::newRow("dotted capital I") << u"\u0130stanbul"_s << u"istanbul"_s;
        QTest::newRow("full-width letters") << u"\uFF34\uFF45\uFF41\uFF4D"_s << u"team"_s;
        QTest::newRow("full-width digits and punctuation") << u"\uFF11\uFF12\uFF01"_s << u"12!"_s;
        QTest::newRow("ideographic space") << u"a\u3000b"_s << u"a b"_s;
        QTest::newRow("half-width katakana") << u"\uFF76\uFF80"_s << u"\u30AB\u30BF"_s;
        // The last sigma folds to the same letter as one inside a word; lower-casing by position
        // would end the word in the final form instead.
        QTest::newRow("greek final sigma") << u"ΟΔΟΣ"_s << u"οδοσ"_s;
        // U+1D400 takes two UTF-16 units and stays as it is, although compatibility normalisation
        // would turn it into a plain A.
        QTest::newRow("astral letters kept") << u"\U0001D400x"_s << u"\U0001D400x"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void shouldFoldCaseDiacriticsAndWidth()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);

        const QString once = Text::fold(text);

        QCOMPARE(once, folded);
        // Folding must be idempotent, so that text folded earlier still equals text folded again.
        QCOMPARE(Text::fold(once), once);
    }

    void shouldSplitIntoRunsOfLettersAndDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("hyphen and number") << u"Team-Meeting 2"_s << QStringList { u"Team"_s, u"Meeting"_s, u"2"_s };
        QTest::newRow("padding and punctuation")
            << u"  Daily   Stand-up! "_s << QStringList { u"Daily"_s, u"Stand"_s, u"up"_s };
        QTest::newRow("only punctuation and emoji") << u"!!! \U0001F600 --"_s << QStringList {};
        QTest::newRow("emoji between words") << u"a\U0001F600b"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("other scripts") << u"会議 встреча"_s << QStringList { u"会議"_s, u"встреча"_s };
        // The surrogate pair has to be read as one code point; taken singly, its halves are not
        // letters and would split the word.
        QTest::newRow("astral letter") << u"x\U0001D400y z"_s << QStringList { u"x\U0001D400y"_s, u"z"_s };
        QTest::newRow("other numerals") << u"Ⅻ ٣"_s << QStringList { u"Ⅻ"_s, u"٣"_s };
        // Vowel signs are combining marks, not letters, so a mark has to continue a word that has
        // begun.
        QTest::newRow("vowel signs stay in the word") << u"हिन्दी भाषा"_s << QStringList { u"हिन्दी"_s, u"भाषा"_s };
        // A mark cannot begin a word: after the space it is dropped, and the second word is just
        // b.
        QTest::newRow("mark after a separator") << u"a \u0301b"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("empty") << QString() << QStringList {};
    }
    void shouldSplitIntoRunsOfLettersAndDigits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);

        QCOMPARE(Text::words(text), words);
    }

    void shouldCountAndCutUserPerceivedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("n");
        QTest::addColumn<QString>("left");
        QTest::newRow("ascii") << u"abcdef"_s << qsizetype(6) << qsizetype(3) << u"abc"_s;
        QTest::newRow("combining accent is one character")
            << u"e\u0301e\u0301x"_s << qsizetype(3) << qsizetype(1) << u"e\u0301"_s;
        QTest::newRow("family emoji is one character")
            << u"\U0001F468\u200D\U0001F469\u200D\U0001F467!"_s << qsizetype(2) << qsizetype(1)
            << u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        // Two regional indicators make one flag of four UTF-16 units. With d and e the count is 3,
        // and cutting at 2 leaves the flag and the d.
        QTest::newRow("flag is one character")
            << u"\U0001F1E9\U0001F1EAde"_s << qsizetype(3) << qsizetype(2) << u"\U0001F1E9\U0001F1EAd"_s;
        QTest::newRow("more than there is") << u"ab"_s << qsizetype(2) << qsizetype(10) << u"ab"_s;
        QTest::newRow("none") << u"ab"_s << qsizetype(2) << qsizetype(0) << QString();
        // A count of zero or less cuts everything. QString treats null and empty as equal, so the
        // row holds for either result.
        QTest::newRow("negative") << u"ab"_s << qsizetype(2) << qsizetype(-1) << QString();
        QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(3) << QString();
    }
    void shouldCountAndCutUserPerceivedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, n);
        QFETCH(QString, left);

        QCOMPARE(Text::graphemeCount(text), count);
        QCOMPARE(Text::leftGraphemes(text, n), left);
    }

    void shouldTrimWhitespaceAndNewlines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("ascii") << u" \t\n a b \r\n"_s << u"a b"_s;
        QTest::newRow("unicode line breaks") << u"\u0085\u2028x\u2029"_s << u"x"_s;
        QTest::newRow("unicode spaces") << u"\u00A0\u3000x\u2003\u202F"_s << u"x"_s;
        QTest::newRow("vertical tab and form feed") << u"\v\fx\f"_s << u"x"_s;
        // Unicode counts U+200B as a format character, not as white space, so it stays.
        QTest::newRow("zero-width space is not white space") << u"\u200Bx"_s << u"\u200Bx"_s;
        QTest::newRow("all white") << u" \n\t "_s << QString();
    }
    void shouldTrimWhitespaceAndNewlines()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);

        QCOMPARE(Text::trimmedWhitespaceAndNewlines(text), trimmed);
    }

    void shouldTrimOnlyBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("spaces and tabs") << u" \t a b\t "_s << u"a b"_s;
        // Trimming ends at the first line break from either side: the outer spaces go, both breaks
        // stay.
        QTest::newRow("line breaks stay") << u" \nx\n "_s << u"\nx\n"_s;
        QTest::newRow("unicode spaces") << u"\u00A0\u3000x\u2009"_s << u"x"_s;
        QTest::newRow("unicode line breaks stay") << u"\u2028x\u0085"_s << u"\u2028x\u0085"_s;
        QTest::newRow("all blank") << u" \t "_s << QString();
    }
    void shouldTrimOnlyBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);

        QCOMPARE(Text::trimmedBlanks(text), trimmed);
    }

    void shouldWriteUuidUpperCaseWithoutBraces()
    {
        const QUuid uuid(u"{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"_s);

        // QUuid's own toString writes lower case in braces by default, so both have to be changed.
        QCOMPARE(Uuid::text(uuid), u"6F9619FF-8B86-D011-B42D-00CF4FC964FF"_s);
    }
};

} // namespace tst_text

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below it
// to be compiled with the full class in view.
QTEST_GUILESS_MAIN(tst_text::TestText)
#include "tst_text.moc"
