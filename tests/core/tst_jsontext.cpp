/*
 * Compares the project's JSON writer byte for byte with Qt's indented output. The reference is
 * produced during the run, so the rows hold only input values chosen for layout, escaping and
 * number formatting.
 */
#include "support/JsonText.h"

#include "JsonFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class TestJsonText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Readers accept any valid JSON, but a file that changes bytes with every release of our
    // writer would be rewritten needlessly; so the text is exactly Qt's.
    void shouldWriteExactlyWhatQtWrites_data()
    {
        QTest::addColumn<QJsonValue>("value");

        QTest::newRow("empty object") << QJsonValue(QJsonObject());
        QTest::newRow("empty array") << QJsonValue(QJsonArray());
        QTest::newRow("nested and empty containers")
            << JsonFixture::parse("{'b': [], 'a': {'z': {}, 'y': [[], [1, [2]]]}, 'c': [{}, {'k': null}]}");
        // Single values are wrapped in an array, because the reference can be built only from an
        // object or an array.
        QTest::newRow("scalars") << JsonFixture::parse("[true, false, null, 'text', '']");
        // The blank after \x1f is needed: a hex escape takes in all hex digits that follow, and
        // "del" begins with two.
        QTest::newRow("escapes") << QJsonValue(QJsonArray{u"quote \" backslash \\ slash / tab \t newline \n"_s,
                                                          u"bell \a nul "_s + QChar(0) + u" unit \x1f del \x7f"_s,
                                                          u"\b\f\r"_s});
        QTest::newRow("beyond ASCII") << QJsonValue(QJsonObject{{u"Grüße"_s, u"日本 \U0001F600 \u2028"_s}});
        // Half a surrogate pair has no valid UTF-8 form, so Qt's own output decides what is
        // expected.
        QTest::newRow("lone surrogates") << QJsonValue(QJsonArray{QString(QChar(0xD800)) + u"x"_s,
                                                                   u"y"_s + QChar(0xDC00)});
        // Doubles hold every whole number only up to 9007199254740992. The next one up is passed
        // as a qint64 to check that integers keep all digits. The smallest qint64 is written as a
        // subtraction because its positive counterpart does not fit the type.
        QTest::newRow("numbers")
            << QJsonValue(QJsonArray{1800.0, 0.1, -2.5e-7, 1e15, 1e16, 1e20, -0.0, 9007199254740992.0,
                                     9007199254740994.0, qint64(9007199254740993), qint64(-9223372036854775807LL - 1),
                                     123456789.125, 1.7976931348623157e308, 5e-324, 42, -7});
    }
    void shouldWriteExactlyWhatQtWrites()
    {
        QFETCH(QJsonValue, value);

        const QByteArray ours = JsonText::pretty(value);

        // Whatever is not an object is treated as an array, so a row with a bare scalar would be
        // compared with an empty array.
        const QByteArray qts = value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)
                                                : QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        QCOMPARE(ours, qts);
    }
};

// These tests run without any application object.
QTEST_APPLESS_MAIN(TestJsonText)
#include "tst_jsontext.moc"
