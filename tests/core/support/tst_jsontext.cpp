/*
 * Holds the toolkit's own JSON writer and instant formatter to Qt's output, byte for byte and
 * character for character. The expected text is computed by Qt at run time instead of being stored
 * here, so the rows supply only inputs. They are chosen around the places where a writer of its
 * own is likely to differ: empty containers, escapes, broken Unicode, number limits and calendar
 * edges.
 */
#include "JsonFixture.h"
#include "support/Json.h"
#include "support/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_jsontext {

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
        QTest::newRow("scalars") << JsonFixture::parse("[true, false, null, 'text', '']");
        QTest::newRow("escapes") << QJsonValue(QJsonArray { u"quote \" backslash \\ slash / tab \t newline \n"_s,
            u"bell \a nul "_s + QChar(0) + u" unit \x1f del \x7f"_s, u"\b\f\r"_s });
        QTest::newRow("beyond ASCII") << QJsonValue(QJsonObject { { u"Grüße"_s, u"日本 \U0001F600 \u2028"_s } });
        // Half of a surrogate pair has no valid UTF-8 form, so the writer needs a rule of its own
        // for it, and that rule has to be Qt's.
        QTest::newRow("lone surrogates") << QJsonValue(
            QJsonArray { QString(QChar(0xD800)) + u"x"_s, u"y"_s + QChar(0xDC00) });
        // Doubles and 64-bit integers stand side by side on purpose: 9007199254740993 is 2^53 + 1,
        // which a double cannot hold, so passing integers through double would change it. The
        // smallest qint64 is written as a subtraction because its digits alone do not fit the
        // type.
        QTest::newRow("numbers") << QJsonValue(QJsonArray { 1800.0, 0.1, -2.5e-7, 1e15, 1e16, 1e20, -0.0,
            9007199254740992.0, 9007199254740994.0, qint64(9007199254740993), qint64(-9223372036854775807LL - 1),
            123456789.125, 1.7976931348623157e308, 5e-324, 42, -7 });
    }
    void shouldWriteExactlyWhatQtWrites()
    {
        QFETCH(QJsonValue, value);

        const QByteArray ours = JsonText::pretty(value);

        // QJsonDocument takes an object or an array at the top, so a row must be one of them; a
        // bare scalar would be compared with an empty array.
        const QByteArray qts = value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)
                                                : QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        QCOMPARE(ours, qts);
    }

    void shouldWriteInstantsInTheirOneForm_data()
    {
        QTest::addColumn<QDateTime>("instant");

        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
        };
        QTest::newRow("epoch") << utc(1970, 1, 1, 0, 0, 0, 0);
        // Half a second before the epoch has to stay in 1969; cutting toward zero would move it to
        // 1970.
        QTest::newRow("fraction before 1970") << utc(1969, 12, 31, 23, 59, 59, 500);
        QTest::newRow("leap day") << utc(2024, 2, 29, 12, 0, 0, 0);
        QTest::newRow("last moment of a year") << utc(2024, 12, 31, 23, 59, 59, 999);
        // 2100 is divisible by 100 but not by 400, so 1 March follows 28 February.
        QTest::newRow("century without leap day") << utc(2100, 3, 1, 6, 7, 8, 0);
        QTest::newRow("year 1") << utc(1, 1, 1, 0, 0, 0, 0);
        QTest::newRow("year 9999") << utc(9999, 12, 31, 23, 59, 59, 0);
        QTest::newRow("beyond 9999") << utc(10000, 1, 1, 0, 0, 0, 0);
        QTest::newRow("before year 0") << utc(-5, 6, 1, 0, 0, 0, 0);
        QTest::newRow("in another zone") << QDateTime(QDate(2025, 3, 30), QTime(2, 30), QTimeZone("America/Santiago"));
        // Walks in uneven steps from before year 1 to after 9999. The 45296 seconds put each row
        // at 12:34:56, so hour, minute and second all differ.
        for (qint64 day = -800000; day < 3000000; day += 99991)
            QTest::addRow("day %lld", day) << QDateTime::fromSecsSinceEpoch(day * 86400 + 45296, QTimeZone::utc());
    }
    void shouldWriteInstantsInTheirOneForm()
    {
        QFETCH(QDateTime, instant);

        // The Z is literal text in this pattern and converts nothing, so the truncated value must
        // already be in UTC for the row from another zone.
        const QString expected = Json::truncatedToSeconds(instant).toString(u"yyyy-MM-ddTHH:mm:ss'Z'"_s);

        QCOMPARE(Json::formatInstant(instant), expected);
    }
};

} // namespace tst_jsontext

QTEST_APPLESS_MAIN(tst_jsontext::TestJsonText)
#include "tst_jsontext.moc"
