/*
 * Checks the JSON form, the comparison and the title keys of BlockPurpose. In JSON a purpose is an
 * object in which one known member names the case, with the payload of a category or goal under
 * "_0". Decoding is tested with good and malformed objects, the latter in strict and in lossy
 * mode. The remaining tests need no JSON: they compare values that carry stray fields and reduce
 * titles to a shared key.
 */
#include "JsonFixture.h"
#include "RecordMetaTypes.h"
#include "model/BlockPurpose.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_blockpurpose {

class TestBlockPurpose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRoundTripEveryCase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<BlockPurpose>("purpose");
        QTest::newRow("none") << QByteArray("{'none':{}}") << BlockPurpose::none();
        QTest::newRow("category") << QByteArray("{'category':{'_0':'family'}}")
                                  << BlockPurpose::forCategory(Category::Family);
        QTest::newRow("goal") << QByteArray("{'goal':{'_0':'G-1'}}") << BlockPurpose::forGoal(u"G-1"_s);
    }
    void shouldRoundTripEveryCase()
    {
        QFETCH(QByteArray, json);
        QFETCH(BlockPurpose, purpose);

        const auto decoded = Json::decode<BlockPurpose>(JsonFixture::parse(json));

        // The value is dereferenced next, so a failed decode has to end the test here.
        QVERIFY(decoded);
        QCOMPARE(*decoded.value, purpose);
        // Both sides pass through the same text function, so the single quotes of the row do not
        // matter, only the content.
        QCOMPARE(JsonFixture::text(purpose.toJson()), JsonFixture::text(JsonFixture::parse(json)));
    }

    void shouldIgnoreUnknownMembersAndPayloadOfNone()
    {
        // Only known members count towards the one that is required, so "other" does not make this
        // two keys, and "x" inside the payload is dropped.
        const auto decoded = Json::decode<BlockPurpose>(JsonFixture::parse("{'none':{'x':1},'other':3}"));

        QVERIFY(decoded);
        QCOMPARE(*decoded.value, BlockPurpose::none());
    }

    void shouldRefuseMalformedPurposes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QString keyCount = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("empty object") << QByteArray("{}") << keyCount;
        QTest::newRow("goal and none") << QByteArray("{'goal':{'_0':'g'},'none':{}}") << keyCount;
        QTest::newRow("only an unknown member") << QByteArray("{'sport':{}}") << keyCount;
        // An empty message means that only the failure itself is checked, not its wording.
        QTest::newRow("unknown category") << QByteArray("{'category':{'_0':'work'}}") << QString();
        QTest::newRow("goal without _0") << QByteArray("{'goal':{}}") << QString();
        QTest::newRow("goal payload not an object") << QByteArray("{'goal':'g'}") << QString();
        // The content of the none payload is ignored, but it still has to be an object.
        QTest::newRow("none payload not an object") << QByteArray("{'none':true}") << QString();
        QTest::newRow("not an object") << QByteArray("['none']") << QString();
    }
    void shouldRefuseMalformedPurposes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);

        // Strict or lossy: a purpose has nothing to fall back to inside itself.
        for (const bool lossy : { false, true }) {
            // The scope needs a name: an unnamed temporary would be gone before decode() runs. It
            // ends with each pass, before the next mode is set.
            const Json::LossyScope scope(lossy);
            const auto decoded = Json::decode<BlockPurpose>(JsonFixture::parse(json));

            QVERIFY(!decoded);
            if (!message.isEmpty())
                QCOMPARE(decoded.error.message, message);
        }
    }

    void shouldCompareOnlyThePayloadOfItsOwnKind()
    {
        BlockPurpose noneWithStrayPayload = BlockPurpose::none();
        noneWithStrayPayload.category = Category::Body;
        noneWithStrayPayload.goalID = u"g"_s;

        QCOMPARE(noneWithStrayPayload, BlockPurpose::none());
        // Equal values must have equal hashes, or a QHash could miss an entry that compares equal.
        // The stray fields must therefore stay out of the hash too.
        QCOMPARE(qHash(noneWithStrayPayload), qHash(BlockPurpose::none()));
        QVERIFY(BlockPurpose::forGoal(u"a"_s) != BlockPurpose::forGoal(u"b"_s));
        QVERIFY(BlockPurpose::forCategory(Category::Body) != BlockPurpose::forCategory(Category::Focus));
        QVERIFY(BlockPurpose::forCategory(Category::Focus) != BlockPurpose::none());
    }

    void shouldShareOneKeyForEquivalentTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        // A hyphen becomes a blank and is not simply dropped, so the key is "team sync" and not
        // "teamsync".
        QTest::newRow("hyphen") << u"Team-Sync"_s << u"team sync"_s;
        QTest::newRow("small letters") << u"team sync"_s << u"team sync"_s;
        QTest::newRow("capitals, two blanks, mark") << u"TEAM  SYNC!"_s << u"team sync"_s;
        QTest::newRow("accent") << u"Café"_s << u"cafe"_s;
        QTest::newRow("plain") << u"cafe"_s << u"cafe"_s;
        QTest::newRow("full-width") << u"\uFF23\uFF41\uFF46\uFF45"_s << u"cafe"_s;
        // Runs of marks and blanks shrink to one blank between words and vanish at the ends, while
        // digits stay.
        QTest::newRow("padding and digits") << u"  Deep-Work: Konzept 2!! "_s << u"deep work konzept 2"_s;
        // With no letter or digit left the key is empty, the same as for an empty title, so such
        // titles cannot be told apart by key.
        QTest::newRow("three hyphens") << u"---"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void shouldShareOneKeyForEquivalentTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);

        QCOMPARE(BlockPurpose::purposeKey(title), key);
    }
};

} // namespace tst_blockpurpose

QTEST_GUILESS_MAIN(tst_blockpurpose::TestBlockPurpose)
#include "tst_blockpurpose.moc"
