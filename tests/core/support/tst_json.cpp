/*
 * Tests the JSON toolkit through a small record that is read with ObjectReader and written with
 * ObjectWriter, as well as through bare instants, numbers, enums and payload cases. Reading has
 * two modes: strict, where a bad value fails the whole decoding, and lossy, where a bad field
 * falls back and a bad list element is dropped. The mode is a flag per thread that LossyScope sets
 * and restores, so the tests do their strict reading before they open such a scope. ObjectReader
 * reports failure by throwing DecodeError, while Json::decode and Json::encode return a result
 * that converts to bool.
 */
#include "model/Enums.h"
#include "support/Json.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <thread>

using namespace Qt::StringLiterals;

namespace tst_json {

namespace {

// A small record that exercises every rule of the toolkit.
struct Sample
{
    QString id;
    bool flag = false;
    ItemStatus status = ItemStatus::Open;
    QStringList keys;
    std::optional<QDateTime> at;
    qint64 count = 0;

    // A missing or null id fails in both modes, which is what makes a lossy list drop the record.
    // The other members have a default for a missing or null key; a value of the wrong type fails
    // in strict mode and falls back in lossy mode.
    static Sample fromJson(const QJsonValue &value)
    {
        const Json::ObjectReader r(value);
        Sample s;
        s.id = r.required<QString>("id"_L1);
        s.flag = r.field("flag"_L1, false);
        s.status = r.field("status"_L1, ItemStatus::Open);
        s.keys = r.list<QString>("keys"_L1);
        s.at = r.optional<QDateTime>("at"_L1);
        s.count = r.field<qint64>("count"_L1, 0);
        return s;
    }
    // An empty "at" leaves its key out instead of writing null; the round trip test below relies
    // on that.
    QJsonValue toJson() const
    {
        return Json::ObjectWriter()
            .set("id"_L1, id)
            .set("flag"_L1, flag)
            .set("status"_L1, status)
            .set("keys"_L1, keys)
            .setOptional("at"_L1, at)
            .set("count"_L1, count)
            .object();
    }
    // The defaulted comparison covers the members one by one, so a new member takes part in the
    // round trip check without further code, provided its type can be compared.
    friend bool operator==(const Sample &, const Sample &) = default;
};

// Fixtures write JSON with single quotes so they read well inside C++ strings.
QJsonValue parse(const char *json)
{
    QJsonParseError error;
    // Each single quote is replaced, so a fixture cannot hold an apostrophe inside a text.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json).replace('\'', '"'), &error);
    // Stops the whole test program, so that a mistyped fixture cannot pass for a decoding failure
    // that a row expects.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives one list of records, whether strict decoding takes it, and the ids that
    // remain after lossy decoding.
    void shouldDecodeByModes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<QStringList>("lossyIds");

        const QStringList ab { u"a"_s, u"c"_s };
        QTest::newRow("all good") << QByteArray("[{'id':'a'},{'id':'c','flag':true}]") << true << ab;
        QTest::newRow("null optional is default") << QByteArray("[{'id':'a','flag':null},{'id':'c'}]") << true << ab;
        QTest::newRow("text in a boolean") << QByteArray("[{'id':'a','flag':'yes'},{'id':'c'}]") << false << ab;
        QTest::newRow("unknown status") << QByteArray("[{'id':'a','status':'later'},{'id':'c'}]") << false << ab;
        // Without an id the middle record cannot be built, so lossy decoding drops it and keeps
        // its neighbours. In the rows above only a field is bad, and the record stays with that
        // field's default.
        QTest::newRow("element without required key")
            << QByteArray("[{'id':'a'},{'flag':true},{'id':'c'}]") << false << ab;
        QTest::newRow("required key null") << QByteArray("[{'id':'a'},{'id':null},{'id':'c'}]") << false << ab;
        // A space instead of "T" and no "Z" at the end: the instant is refused, but the field is
        // optional, so the lossy list keeps the record.
        QTest::newRow("bad point in time")
            << QByteArray("[{'id':'a','at':'2025-03-01 08:00'},{'id':'c'}]") << false << ab;
        QTest::newRow("fraction in a whole number") << QByteArray("[{'id':'a','count':1.5},{'id':'c'}]") << false << ab;
        // 1e30 is a whole number, but qint64 ends near 9.2e18, so it has to be refused before any
        // conversion.
        QTest::newRow("number too large") << QByteArray("[{'id':'a','count':1e30},{'id':'c'}]") << false << ab;
    }

    void shouldDecodeByModes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(QStringList, lossyIds);
        const QJsonValue value = parse(json.constData());
        // Runs before the LossyScope below, which would otherwise turn the expected failures into
        // successes.
        QCOMPARE(bool(Json::decode<QList<Sample>>(value)), strictOk);

        // The lossy mode only reaches inside records through the list rule, as in a state document.
        const QJsonObject document { { u"items"_s, value } };
        Json::LossyScope lossy(true);
        const QList<Sample> items = Json::ObjectReader(document).list<Sample>("items"_L1);
        QStringList ids;
        for (const Sample &s : items)
            ids << s.id;
        QCOMPARE(ids, lossyIds);
        // The first record holds no usable flag or status in any row, so "yes" and "later" must
        // end as the defaults, just like null and a missing key.
        QCOMPARE(items.first().flag, false);
        QCOMPARE(items.first().status, ItemStatus::Open);
    }

    void shouldApplyListRule_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<QStringList>("strictKeys");
        QTest::addColumn<QStringList>("lossyKeys");
        const QStringList fallback { u"x"_s };
        // Missing and null both mean that nothing was given, so the fallback applies. An empty
        // array is a given value and stays empty.
        QTest::newRow("missing") << QByteArray("{}") << true << fallback << fallback;
        QTest::newRow("null") << QByteArray("{'keys':null}") << true << fallback << fallback;
        QTest::newRow("empty stays empty") << QByteArray("{'keys':[]}") << true << QStringList() << QStringList();
        // Strict reading throws here, so the strict keys of this row and the next are never
        // compared. In lossy mode the whole value is unusable and the fallback steps in, while a
        // single bad element is just left out.
        QTest::newRow("text not array") << QByteArray("{'keys':'a'}") << false << QStringList() << fallback;
        QTest::newRow("bad element") << QByteArray("{'keys':['a',3,'b']}") << false << QStringList()
                                     << QStringList { u"a"_s, u"b"_s };
    }

    void shouldApplyListRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(QStringList, strictKeys);
        QFETCH(QStringList, lossyKeys);
        const QJsonValue value = parse(json.constData());
        // The lambda reads afresh on each call and follows the mode in force at that moment, so
        // the same code serves the strict and the lossy check. The fallback is passed as a
        // function, not as a list.
        const auto read
            = [&] { return Json::ObjectReader(value).list<QString>("keys"_L1, [] { return QStringList { u"x"_s }; }); };
        try {
            const QStringList keys = read();
            // Reaching this line means nothing was thrown, which is wrong for a row that expects a
            // strict failure.
            QVERIFY(strictOk);
            QCOMPARE(keys, strictKeys);
        } catch (const Json::DecodeError &) {
            QVERIFY(!strictOk);
        }
        Json::LossyScope lossy(true);
        QCOMPARE(read(), lossyKeys);
    }

    void shouldRoundTripRecordWithoutNulls()
    {
        // The values follow the order in which Sample declares its members, so moving a member
        // there means changing this line too.
        Sample s { u"a"_s, true, ItemStatus::Skipped, { u"k:1"_s }, std::nullopt, 42 };
        const auto encoded = Json::encode(s);
        QVERIFY(encoded);
        QVERIFY(!encoded.value.toObject().contains(u"at"_s));
        QCOMPARE(Json::decode<Sample>(encoded.value).value, s);
    }

    void shouldReadInstantsStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("canonical") << u"2025-03-01T08:30:00Z"_s << true;
        QTest::newRow("no zone") << u"2025-03-01T08:30:00"_s << false;
        QTest::newRow("offset") << u"2025-03-01T08:30:00+01:00"_s << false;
        QTest::newRow("fraction") << u"2025-03-01T08:30:00.5Z"_s << false;
        // The form is right but the date does not exist, so checking the pattern alone would not
        // be enough.
        QTest::newRow("day 30 of February") << u"2025-02-30T08:30:00Z"_s << false;
        QTest::newRow("hour 24") << u"2025-03-01T24:00:00Z"_s << false;
        QTest::newRow("date only") << u"2025-03-01"_s << false;
        // Number parsing often takes a sign, which would read "+3" as month 3; each place must
        // hold a digit.
        QTest::newRow("signs in digits") << u"2025-+3-01T08:30:00Z"_s << false;
    }

    void shouldReadInstantsStrictly()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Json::parseInstant(text).has_value(), valid);
    }

    void shouldWriteWholeSecondsInUtc()
    {
        // The 999 milliseconds are cut off, not rounded: rounding would give 08:30:01.
        const QDateTime withFraction = QDateTime::fromMSecsSinceEpoch(1740817800999, QTimeZone::utc());
        QCOMPARE(Json::formatInstant(withFraction), u"2025-03-01T08:30:00Z"_s);
        // Berlin is one hour ahead of UTC on this day, so 09:30 there is written as 08:30.
        const QDateTime berlin(QDate(2025, 3, 1), QTime(9, 30), QTimeZone("Europe/Berlin"));
        QCOMPARE(Json::formatInstant(berlin), u"2025-03-01T08:30:00Z"_s);
        QCOMPARE(Json::parseInstant(Json::formatInstant(withFraction)), Json::truncatedToSeconds(withFraction));
        // 1.5 seconds before the epoch is 23:59:58.5, and cutting the fraction gives 58. Dividing
        // -1500 by 1000 as integers gives -1 and would write 59.
        const QDateTime beforeEpoch = QDateTime::fromMSecsSinceEpoch(-1500, QTimeZone::utc());
        QCOMPARE(Json::formatInstant(beforeEpoch), u"1969-12-31T23:59:58Z"_s);
    }

    // The range runs from the first second of year 1 to the last second of 9999, in UTC. An
    // instant outside it counts as not storable, yet encoding still succeeds and writes the nearer
    // end of the range.
    void shouldWriteOnlyInstantsItsReaderTakes_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<QString>("written");
        const auto utc = [](QDate date, QTime time) { return QDateTime(date, time, QTimeZone::utc()); };
        // Qt has no year 0: the year before 1 is -1.
        QTest::newRow("year 0") << utc(QDate(-1, 12, 31), QTime(23, 59, 59)) << false << u"0001-01-01T00:00:00Z"_s;
        QTest::newRow("far in the past") << utc(QDate(-4000, 1, 1), QTime(0, 0)) << false << u"0001-01-01T00:00:00Z"_s;
        QTest::newRow("first second of year 1")
            << utc(QDate(1, 1, 1), QTime(0, 0)) << true << u"0001-01-01T00:00:00Z"_s;
        // The fraction lies past the last whole second but is cut before writing, so this instant
        // is still in range.
        QTest::newRow("last second of 9999")
            << utc(QDate(9999, 12, 31), QTime(23, 59, 59, 999)) << true << u"9999-12-31T23:59:59Z"_s;
        QTest::newRow("year 10000") << utc(QDate(10000, 3, 1), QTime(12, 0)) << false << u"9999-12-31T23:59:59Z"_s;
        // Berlin is one hour ahead, so 00:30 on 1 January 10000 is 23:30 on 31 December 9999 in
        // UTC. The range must be judged after the conversion, not by the local year.
        QTest::newRow("10000 in Berlin, 9999 in UTC") << QDateTime(QDate(10000, 1, 1), QTime(0, 30),
            QTimeZone("Europe/Berlin")) << true << u"9999-12-31T23:30:00Z"_s;
    }

    void shouldWriteOnlyInstantsItsReaderTakes()
    {
        QFETCH(QDateTime, instant);
        QFETCH(bool, storable);
        QFETCH(QString, written);

        QCOMPARE(Json::isStorableInstant(instant), storable);
        QCOMPARE(Json::storableInstant(instant).has_value(), storable);
        const auto encoded = Json::encode(instant);
        QVERIFY(encoded);
        QCOMPARE(encoded.value.toString(), written);
        // Reading the written text back gives the instant in the text, which for a row out of
        // range is the end of the range and not the original.
        QCOMPARE(Json::decode<QDateTime>(encoded.value).value, Json::parseInstant(written));
    }

    void shouldNameEveryValueBroughtIntoRangeByItsKeyPath()
    {
        const QDateTime beyond(QDate(10000, 3, 1), QTime(12, 0), QTimeZone::utc());
        const QDateTime within(QDate(2025, 3, 1), QTime(8, 30), QTimeZone::utc());
        // The instant out of range sits in the second record, so the path noted for it has to
        // carry index 1.
        const QMap<QString, QList<Sample>> document { { u"tasks"_s,
            { Sample { u"a"_s, false, {}, {}, within, 0 }, Sample { u"b"_s, false, {}, {}, beyond, 0 } } } };

        // Declared outside the block because it is filled while the scope lives and read after the
        // scope has ended.
        QStringList clamped;
        {
            const Json::ClampScope scope(clamped);
            QVERIFY(Json::encode(document));
            // A second encoding under the same scope adds to the same list, and its path starts
            // anew at "[0]" with nothing left over from the document before.
            QVERIFY(Json::encode(QList<QDateTime> { beyond, within }));
        }
        QVERIFY(Json::encode(document)); // still brought into range, but noted nowhere

        // Map keys appear quoted in brackets, list positions as plain numbers in brackets, and
        // record members after a point.
        QCOMPARE(clamped, (QStringList { u"[\"tasks\"][1].at"_s, u"[0]"_s }));
        // The path must be empty again once encoding is done, or later paths would begin with
        // stale parts.
        QCOMPARE(Json::KeyPathFrame::current(), QString());
        QVERIFY(!Json::encode(QDateTime())); // an invalid point in time has no nearest one
    }

    // JSON has no form for NaN or infinity. One such number inside a list makes the whole list
    // fail, so no hole or null is written in its place.
    void shouldRefuseNonFiniteNumbers()
    {
        QVERIFY(!Json::encode(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!Json::encode(std::numeric_limits<double>::infinity()));
        QVERIFY(!Json::encode(QList<double> { 1.0, -std::numeric_limits<double>::infinity() }));
        QVERIFY(Json::encode(1800.5));
    }

    void shouldReadPayloadCases_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("caseIndex");
        QTest::addColumn<QString>("error");
        const QString oneKey = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("url") << QByteArray("{'url':{'_0':'https://x'}}") << 1 << QString();
        // Just the keys that name a known case are counted, so "other" does no harm, while two
        // known cases in the next row are an error.
        QTest::newRow("extra key is ignored") << QByteArray("{'url':{'_0':'x'},'other':1}") << 1 << QString();
        QTest::newRow("two cases") << QByteArray("{'url':{'_0':'x'},'linkedInList':{'path':'p'}}") << -1 << oneKey;
        QTest::newRow("no case") << QByteArray("{}") << -1 << oneKey;
        QTest::newRow("payload is no object")
            << QByteArray("{'url':'x'}") << -1 << u"Expected an object but found a string instead."_s;
    }

    void shouldReadPayloadCases()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, caseIndex);
        QFETCH(QString, error);
        try {
            // The index found is the position in this list, "linkedInList" 0 and "url" 1, so
            // reordering the names changes the results that the table expects.
            const auto found = Json::readPayloadCase(parse(json.constData()), { "linkedInList"_L1, "url"_L1 });
            QCOMPARE(found.caseIndex, caseIndex);
            QVERIFY(error.isEmpty());
        } catch (const Json::DecodeError &thrown) {
            // Rows that expect success have an empty error text, so an unexpected throw fails
            // here.
            QCOMPARE(thrown.message, error);
            QCOMPARE(thrown.kind, Json::DecodeError::Kind::TypeMismatch);
        }
    }

    void shouldKeepLossyFlagPerThreadAndScope()
    {
        QVERIFY(!Json::isLossy());
        {
            Json::LossyScope outer(true);
            // Starts as true so that the check fails if the thread does not write its own answer.
            bool otherThread = true;
            // A new thread starts strict even while this one is lossy. Joining at once makes it
            // sound to read the variable on the next line.
            std::thread([&] { otherThread = Json::isLossy(); }).join();
            QVERIFY(!otherThread);
            {
                // The inner scope switches lossy reading off, and its end must bring back the
                // outer value rather than a fixed default.
                Json::LossyScope inner(false);
                QVERIFY(!Json::isLossy());
            }
            QVERIFY(Json::isLossy());
            try {
                // The exception leaves this block early, so the destructor has to restore the flag
                // during unwinding.
                Json::LossyScope thrown(false);
                Json::fail(Json::DecodeError::Kind::DataCorrupted, {});
            } catch (const Json::DecodeError &) { }
            QVERIFY(Json::isLossy());
        }
        QVERIFY(!Json::isLossy());
    }

    void shouldMatchEnumRawValuesExactly()
    {
        QCOMPARE(Json::fromRawValue<Category>(u"focus"), Category::Focus);
        // Raw values match by case and without trimming: neither "Focus" nor " focus" is the
        // category.
        QCOMPARE(Json::fromRawValue<Category>(u"Focus"), std::nullopt);
        QCOMPARE(Json::fromRawValue<Category>(u" focus"), std::nullopt);
        QCOMPARE(Json::decode<ItemSource>(QJsonValue(u"yarvo"_s)).value, ItemSource::Yarvo);
        QCOMPARE(Json::decode<ItemSource>(QJsonValue(3)).error.kind, Json::DecodeError::Kind::TypeMismatch);
        const auto providers = Json::allCases<LLMProvider>();
        // The size is compared first because a failed QCOMPARE leaves the function, which keeps
        // the indexes below in bounds. The order of the cases is part of the check.
        QCOMPARE(providers.size(), 4u);
        QCOMPARE(providers[0], LLMProvider::OpenRouter);
        QCOMPARE(Json::rawValue(providers[2]), u"openAI"_s);
        const auto categories = Json::allCases<Category>();
        QCOMPARE(Json::rawValue(categories.back()), u"pause"_s);
    }
};

} // namespace tst_json

QTEST_GUILESS_MAIN(tst_json::TestJson)
#include "tst_json.moc"
