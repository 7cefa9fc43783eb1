/*
 * Checks the JSON form of WriteBackQueue in both directions. Each decoding row runs the same value
 * through a strict and a lossy decode: the strict one fails on a malformed member, while the lossy
 * one empties that member and keeps the others. The encoding tests compare text, so the presence
 * of empty members and the order of array entries count.
 */
#include "JsonFixture.h"
#include "model/WriteBackQueue.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_writebackqueue {

namespace {

const QString reminderKey = u"appleReminders:x-1"_s;
const QString taskKey = u"yarvo:42"_s;

// Fills pending and written but leaves reopening empty; rows clear one member of a copy to state
// what must survive a lossy decode.
WriteBackQueue example()
{
    WriteBackQueue queue;
    queue.pending.insert(reminderKey, QDateTime(QDate(2025, 3, 4), QTime(9, 15), QTimeZone::utc()));
    queue.written.insert(taskKey, u"2025-03-04"_s);
    return queue;
}

} // namespace

class TestWriteBackQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeEachMemberOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<WriteBackQueue>("lossy");

        WriteBackQueue reopening;
        reopening.reopening = { taskKey, reminderKey };

        QTest::newRow("empty object") << QByteArray("{}") << true << WriteBackQueue();
        // Null counts as an absent member, not as an error, so the strict decode accepts it too.
        QTest::newRow("null members") << QByteArray("{'pending':null,'written':null,'reopening':null}") << true
                                      << WriteBackQueue();
        QTest::newRow("the documented example")
            << QByteArray("{'pending':{'appleReminders:x-1':'2025-03-04T09:15:00Z'},"
                          "'written':{'yarvo:42':'2025-03-04'},'reopening':[]}")
            << true << example();
        // The members of reopening form a set, so the repeated key collapses and its position has
        // no effect.
        QTest::newRow("reopening repeated")
            << QByteArray("{'reopening':['yarvo:42','appleReminders:x-1','yarvo:42']}") << true << reopening;

        WriteBackQueue withoutPending = example();
        withoutPending.pending.clear();
        QTest::newRow("pending is a number")
            << QByteArray("{'pending':3,'written':{'yarvo:42':'2025-03-04'},'reopening':[]}") << false
            << withoutPending;
        QTest::newRow("a pending time that is no time")
            << QByteArray("{'pending':{'a':'soon'},'written':{'yarvo:42':'2025-03-04'}}") << false << withoutPending;
        WriteBackQueue withoutWritten = example();
        withoutWritten.written.clear();
        QTest::newRow("a written day that is no text")
            << QByteArray("{'pending':{'appleReminders:x-1':'2025-03-04T09:15:00Z'},'written':{'yarvo:42':1}}") << false
            << withoutWritten;
        // One bad entry costs the whole member: the valid "a" is lost along with the number.
        QTest::newRow("reopening holds a number") << QByteArray("{'reopening':['a',1]}") << false << WriteBackQueue();
    }
    void shouldDecodeEachMemberOnItsOwn()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(WriteBackQueue, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<WriteBackQueue>(value);
        // The strict decode has to come before this object, since both decodes are the same call
        // and differ only by the scope being alive.
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<WriteBackQueue>(value);

        QCOMPARE(bool(strict), strictOk);
        // The strict value is dereferenced only in rows where decoding is expected to succeed.
        if (strictOk)
            QCOMPARE(*strict.value, lossy);
        QVERIFY(salvaged);
        QCOMPARE(*salvaged.value, lossy);
    }

    void shouldWriteAllThreeMembersOfAnEmptyQueue()
    {
        // Empty members are written as an empty object or array instead of being left out.
        QCOMPARE(JsonFixture::text(WriteBackQueue().toJson()),
            JsonFixture::text(JsonFixture::parse("{'pending':{},'reopening':[],'written':{}}")));
    }

    void shouldWriteReopeningInKeyOrder()
    {
        WriteBackQueue queue = example();
        // A set has no order of its own, so the writer sorts. Keys compare as text, which puts
        // "yarvo:10" before "yarvo:9".
        queue.reopening = { u"yarvo:9"_s, u"appleReminders:b"_s, u"yarvo:10"_s };

        const QJsonValue written = queue.toJson();

        QCOMPARE(JsonFixture::text(written.toObject().value("reopening"_L1)),
            QByteArray("[\"appleReminders:b\",\"yarvo:10\",\"yarvo:9\"]"));
        QCOMPARE(*Json::decode<WriteBackQueue>(written).value, queue);
    }
};

} // namespace tst_writebackqueue

QTEST_GUILESS_MAIN(tst_writebackqueue::TestWriteBackQueue)
#include "tst_writebackqueue.moc"
