/*
 * Tests JSONValue, a value that can be null, a boolean, a number, a text, an array or an object.
 * The tables follow it from decoding through comparison, conversion to text and member lookup to
 * compact encoding, and the encoding test decodes its result again to close the circle. Failures
 * are checked too: text that is not one JSON value, and numbers that JSON cannot express. The last
 * test places such a value in a record field, read and written by the Json toolkit.
 */
#include "RecordMetaTypes.h"
#include "support/JSONValue.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tst_jsonvalue {

namespace {

JSONValue parsed(const char *json)
{
    // Fixtures use single quotes for readability and cannot contain an apostrophe, as each one is
    // replaced.
    const auto decoded = JSONValue::decode(QByteArray(json).replace('\'', '"'));
    // Ends the program on a bad fixture, before the value that is missing in this case would be
    // dereferenced.
    if (!decoded)
        qFatal("bad fixture: %s", json);
    return *decoded.value;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

class TestJSONValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeEachKindByItsJsonType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<JSONValue>("expected");

        QTest::newRow("null") << QByteArray("null") << JSONValue();
        // Booleans and numbers stay separate kinds, so true must not turn into 1, nor 1 into true.
        QTest::newRow("true is a boolean") << QByteArray("true") << JSONValue(true);
        QTest::newRow("1 is a number") << QByteArray("1") << JSONValue(1.0);
        QTest::newRow("fraction") << QByteArray("-2.5e-3") << JSONValue(-0.0025);
        QTest::newRow("bare string") << QByteArray("'a/b'") << JSONValue(u"a/b"_s);
        // The number is above 9223372036854775807, the largest signed 64-bit integer. The literal
        // on the expected side is rounded to the same double, so the comparison can be exact.
        QTest::newRow("20 digits become the nearest double")
            << QByteArray("12345678901234567890") << JSONValue(12345678901234567890.0);
        QTest::newRow("array keeps its order") << QByteArray(
            "[3,'x',null,[true]]") << JSONValue(JSONValue::Array { 3, u"x"_s, JSONValue(), JSONValue::Array { true } });
        // The text has "b" before "a" and the expected value has them the other way round: key
        // order plays no part in comparing objects.
        QTest::newRow("nested object") << QByteArray("{'b':{'c':false},'a':[]}")
                                       << JSONValue(JSONValue::Object { { u"a"_s, JSONValue::Array {} },
                                              { u"b"_s, JSONValue::Object { { u"c"_s, false } } } });
    }
    void shouldDecodeEachKindByItsJsonType()
    {
        QFETCH(QByteArray, json);
        QFETCH(JSONValue, expected);

        const auto decoded = JSONValue::decode(json.replace('\'', '"'));

        QVERIFY(decoded);
        QCOMPARE(*decoded.value, expected);
    }

    void shouldRefuseTextThatIsNotOneJsonValue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray("");
        // Between array brackets this would be the valid array [1,2], so a decoder that wraps its
        // input must also check that it got a single element.
        QTest::newRow("two values") << QByteArray("1,2");
        QTest::newRow("unclosed") << QByteArray("{\"a\":");
        // Wrapped in brackets this reads [1],[2], which closes the first array early; it must be
        // refused as well.
        QTest::newRow("breaking out of the wrapper") << QByteArray("1],[2");
        QTest::newRow("word") << QByteArray("nope");
    }
    void shouldRefuseTextThatIsNotOneJsonValue()
    {
        QFETCH(QByteArray, json);

        const auto decoded = JSONValue::decode(json);

        QVERIFY(!decoded);
        // A failure has to carry a message, not just the fact that it failed.
        QVERIFY(!decoded.error.message.isEmpty());
    }

    void shouldCompareByKindAndPayload_data()
    {
        QTest::addColumn<JSONValue>("left");
        QTest::addColumn<JSONValue>("right");
        QTest::addColumn<bool>("equal");

        QTest::newRow("number 1 and true") << JSONValue(1.0) << JSONValue(true) << false;
        QTest::newRow("0 and -0") << JSONValue(0.0) << JSONValue(-0.0) << true;
        // Follows the floating point rule that NaN equals nothing, itself included, so a value
        // that holds a NaN does not equal its own copy.
        QTest::newRow("NaN and NaN") << JSONValue(kNaN) << JSONValue(kNaN) << false;
        QTest::newRow("null and null") << JSONValue() << JSONValue() << true;
        QTest::newRow("arrays of different length")
            << JSONValue(JSONValue::Array { 1 }) << JSONValue(JSONValue::Array { 1, 1 }) << false;
        QTest::newRow("objects with other keys") << JSONValue(JSONValue::Object { { u"a"_s, 1 } })
                                                 << JSONValue(JSONValue::Object { { u"b"_s, 1 } }) << false;
        // An empty text is still a text, and the kind is compared as well as the content.
        QTest::newRow("empty text and null") << JSONValue(QString()) << JSONValue() << false;
    }
    void shouldCompareByKindAndPayload()
    {
        QFETCH(JSONValue, left);
        QFETCH(JSONValue, right);
        QFETCH(bool, equal);

        QCOMPARE(left == right, equal);
    }

    void shouldGiveScalarsAsText_data()
    {
        QTest::addColumn<JSONValue>("value");
        QTest::addColumn<std::optional<QString>>("text");

        QTest::newRow("string") << JSONValue(u"hi"_s) << std::optional<QString>(u"hi"_s);
        QTest::newRow("integral number") << JSONValue(3.0) << std::optional<QString>(u"3"_s);
        QTest::newRow("negative integral") << JSONValue(-7.0) << std::optional<QString>(u"-7"_s);
        // The sign of zero is dropped, in line with 0 and -0 comparing equal.
        QTest::newRow("minus zero") << JSONValue(-0.0) << std::optional<QString>(u"0"_s);
        QTest::newRow("fraction") << JSONValue(3.5) << std::optional<QString>(u"3.5"_s);
        // Whole numbers below 1e15 are written digit by digit; from 1e15 on, as the next row
        // shows, the exponent form takes over.
        QTest::newRow("just below 1e15") << JSONValue(999999999999999.0)
                                         << std::optional<QString>(u"999999999999999"_s);
        QTest::newRow("1e15 as a double") << JSONValue(1e15) << std::optional<QString>(u"1e+15"_s);
        QTest::newRow("shortest round trip") << JSONValue(0.1) << std::optional<QString>(u"0.1"_s);
        QTest::newRow("infinity") << JSONValue(kInfinity) << std::optional<QString>(u"inf"_s);
        // Only texts and numbers have a text form. A boolean gives nothing rather than "true", and
        // so do null, arrays and objects.
        QTest::newRow("bool") << JSONValue(true) << std::optional<QString>();
        QTest::newRow("null") << JSONValue() << std::optional<QString>();
        QTest::newRow("array") << JSONValue(JSONValue::Array { 1 }) << std::optional<QString>();
        QTest::newRow("object") << JSONValue(JSONValue::Object {}) << std::optional<QString>();
    }
    void shouldGiveScalarsAsText()
    {
        QFETCH(JSONValue, value);
        QFETCH(std::optional<QString>, text);

        QCOMPARE(value.string(), text);
    }

    void shouldLookUpMembersOfObjectsOnly()
    {
        const JSONValue object = parsed("{'a':{'b':2}}");

        QCOMPARE(object[u"a"_s], std::optional<JSONValue>(parsed("{'b':2}")));
        // Taking the inner value out is fine here because the comparison above would already have
        // left the function if "a" had not been found.
        QCOMPARE((*object[u"a"_s])[u"b"_s], std::optional<JSONValue>(2));
        QVERIFY(!object[u"missing"_s]);
        // Looking up a key in an array or a text gives nothing, even when its content equals the
        // key, so callers need not check the kind first.
        QVERIFY(!parsed("['a']")[u"a"_s]);
        QVERIFY(!JSONValue(u"a"_s)[u"a"_s]);
    }

    void shouldEncodeCompactlyWithSortedKeys_data()
    {
        QTest::addColumn<JSONValue>("value");
        QTest::addColumn<QByteArray>("json");

        // The fixture has "b" first; sorting makes equal objects give equal bytes, whatever order
        // they were built in.
        QTest::newRow("sorted keys") << parsed("{'b':1,'a':2}") << QByteArray("{\"a\":2,\"b\":1}");
        QTest::newRow("slash unescaped") << JSONValue(u"a/b"_s) << QByteArray("\"a/b\"");
        QTest::newRow("integral without fraction") << JSONValue(400.0) << QByteArray("400");
        QTest::newRow("fraction shortest") << JSONValue(0.1) << QByteArray("0.1");
        QTest::newRow("array order") << parsed("[3,1,2]") << QByteArray("[3,1,2]");
        QTest::newRow("bare scalars") << JSONValue(JSONValue::Array { true, JSONValue() }) << QByteArray("[true,null]");
        // 1e20 is a whole number but lies beyond 2^63, about 9.2e18, so it cannot be written by
        // way of a 64-bit integer.
        QTest::newRow("beyond 2^63") << JSONValue(1e20) << QByteArray("1e+20");
    }
    void shouldEncodeCompactlyWithSortedKeys()
    {
        QFETCH(JSONValue, value);
        QFETCH(QByteArray, json);

        const auto encoding = value.encoded();

        QVERIFY(encoding);
        QCOMPARE(encoding.bytes, json);
        // Decoding the bytes must give back an equal value, so the compact form loses nothing.
        QCOMPARE(JSONValue::decode(encoding.bytes).value, std::optional<JSONValue>(value));
    }

    void shouldReportValuesWithoutJsonFormInsteadOfAnEmptyBody_data()
    {
        QTest::addColumn<JSONValue>("value");
        // The NaN sits in an array inside an object, so the failure has to travel up through both
        // levels and discard what was already written.
        QTest::newRow("NaN deep inside") << JSONValue(JSONValue::Object { { u"a"_s, JSONValue::Array { 1, kNaN } } });
        QTest::newRow("infinity") << JSONValue(-kInfinity);
    }
    void shouldReportValuesWithoutJsonFormInsteadOfAnEmptyBody()
    {
        QFETCH(JSONValue, value);

        const auto encoding = value.encoded();

        // This check comes first because the error is dereferenced below, and a successful
        // encoding need not have one.
        QVERIFY(!encoding);
        QVERIFY(encoding.bytes.isEmpty());
        QVERIFY(!encoding.error->message.isEmpty());
    }

    void shouldServeAsAFreeFormFieldOfARecord()
    {
        const QJsonObject object { { u"payload"_s, QJsonObject { { u"k"_s, 1 } } } };

        // The braces matter: with round brackets the line would declare a function that takes a
        // parameter named object.
        const Json::ObjectReader reader { QJsonValue(object) };
        const auto payload = reader.optional<JSONValue>("payload"_L1);

        QCOMPARE(payload, std::optional<JSONValue>(parsed("{'k':1}")));
        // Writing the field back must give the same object, so the nested content passes through
        // both directions unchanged.
        QCOMPARE(Json::ObjectWriter().setOptional("payload"_L1, payload).object(), object);
    }
};

} // namespace tst_jsonvalue

// No application object is created for these tests, so a case added here cannot rely on
// QCoreApplication or an event loop.
QTEST_APPLESS_MAIN(tst_jsonvalue::TestJSONValue)
#include "tst_jsonvalue.moc"
