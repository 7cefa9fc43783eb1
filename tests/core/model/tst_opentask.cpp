/*
 * Checks how an open task is read from JSON, written back, compared and hashed. One minimal JSON
 * object and one hand-built record describe the same task, and the tests derive their variants
 * from this pair by changing or removing a key. Reading is tried in two modes: strict decoding
 * fails on a wrong value, while lossy decoding falls back to the default for an optional key and
 * gives up the task when a required one is missing or wrong. The helpers return fresh values, so
 * no state passes from one test to another.
 */
#include "RecordFixture.h"
#include "model/OpenTask.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_opentask {

using namespace RecordFixture;

namespace {

QJsonObject minimalTask()
{
    return parse("{'id':'T1','title':'Write offer','category':'project','estimate':5400,'source':'yarvo'}").toObject();
}

// Sets just the five fields that the minimal JSON carries. The others keep the defaults of
// OpenTask, so comparing a decoded task with this record also checks that decoding fills in those
// same defaults.
OpenTask minimalRecord()
{
    OpenTask task;
    task.id = u"T1"_s;
    task.title = u"Write offer"_s;
    task.category = Category::Project;
    task.estimate = 5400;
    task.source = ItemSource::Yarvo;
    return task;
}

// Takes the task by value, so a row can derive its expectation from the shared record without
// altering it for the rows after it.
OpenTask changed(OpenTask task, const std::function<void(OpenTask &)> &change)
{
    change(task);
    return task;
}

} // namespace

class TestOpenTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeMinimalTaskWithDefaultsAndWriteThemBack()
    {
        const auto task = strict<OpenTask>(minimalTask());
        QVERIFY(task);
        QCOMPARE(*task, minimalRecord());
        QCOMPARE(task->minChunk, 1800.0);

        const QJsonObject written = task->toJson().toObject();
        QCOMPARE(written.value(u"splittable"_s), QJsonValue(false));
        QCOMPARE(written.value(u"minChunk"_s), QJsonValue(1800));
        QCOMPARE(written.value(u"postponeCount"_s), QJsonValue(0));
        QCOMPARE(written.value(u"sourceKeys"_s), QJsonValue(QJsonArray()));
        for (const QString &key : { u"deadline"_s, u"firstStep"_s, u"notBeforeDay"_s })
            QVERIFY2(!written.contains(key), qPrintable(key));
        // Five keys from the input plus the four defaults above make 9, so a further key in the
        // output fails here whatever its name.
        QCOMPARE(written.size(), 9);
    }

    void shouldDecodeByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<std::optional<OpenTask>>("lossyTask");
        const QJsonObject base = minimalTask();
        const OpenTask record = minimalRecord();
        const std::optional<OpenTask> dropped;

        // A null counts as an absent key: strict decoding accepts it too, and minChunk stays at
        // 1800.
        QTest::newRow("minChunk null") << with(base, u"minChunk"_s, QJsonValue::Null) << true << std::optional(record);
        QTest::newRow("minChunk 600") << with(base, u"minChunk"_s, 600) << true
                                      << std::optional(changed(record, [](auto &t) { t.minChunk = 600; }));
        // Decoding is no range check. A negative minChunk and, in the next row, an estimate of 0
        // are valid numbers and survive in both modes.
        QTest::newRow("negative minChunk kept") << with(base, u"minChunk"_s, -5) << true
                                                << std::optional(changed(record, [](auto &t) { t.minChunk = -5; }));
        QTest::newRow("estimate 0 kept") << with(base, u"estimate"_s, 0) << true
                                         << std::optional(changed(record, [](auto &t) { t.estimate = 0; }));
        QTest::newRow("without estimate") << without(base, u"estimate"_s) << false << dropped;
        QTest::newRow("without id") << without(base, u"id"_s) << false << dropped;
        QTest::newRow("unknown source") << with(base, u"source"_s, u"trello"_s) << false << dropped;
        // The type is wrong but the key is optional, so strict decoding fails while lossy decoding
        // yields the plain base record.
        QTest::newRow("notBeforeDay as a number")
            << with(base, u"notBeforeDay"_s, 20250301) << false << std::optional(record);
        QTest::newRow("notBeforeDay") << with(base, u"notBeforeDay"_s, u"2025-03-02"_s) << true
                                      << std::optional(
                                             changed(record, [](auto &t) { t.notBeforeDay = u"2025-03-02"_s; }));
        QTest::newRow("deadline malformed")
            << with(base, u"deadline"_s, u"2025-03-02"_s) << false << std::optional(record);
        QTest::newRow("splittable as text") << with(base, u"splittable"_s, u"true"_s) << false << std::optional(record);
        // Lossy decoding works per element here: the null is skipped and the good key beside it
        // stays, instead of the list falling back to empty.
        QTest::newRow("sourceKeys with a null element")
            << with(base, u"sourceKeys"_s, parse("['yarvo:1',null]")) << false
            << std::optional(changed(record, [](auto &t) { t.sourceKeys = { u"yarvo:1"_s }; }));
    }

    void shouldDecodeByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(std::optional<OpenTask>, lossyTask);
        const auto decoded = strict<OpenTask>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        // Where strict decoding succeeds, both modes must give the same task; they may part only
        // over faulty input.
        if (strictOk)
            QCOMPARE(decoded, lossyTask);
        QCOMPARE(lossy<OpenTask>(json), lossyTask);
    }

    void shouldDropOnlyTheBrokenTaskInLossyMode()
    {
        const QJsonObject good = minimalTask();
        const QJsonArray list { with(good, u"id"_s, u"a"_s), without(good, u"estimate"_s),
            with(good, u"id"_s, u"c"_s) };
        const QList<OpenTask> tasks = lossyList<OpenTask>(list);
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks.at(0).id, u"a"_s);
        QCOMPARE(tasks.at(1).id, u"c"_s);
    }

    void shouldRoundTripEveryField()
    {
        OpenTask task = minimalRecord();
        // The half second shows that an estimate is not rounded to whole seconds on its way
        // through JSON.
        task.estimate = 1234.5;
        task.deadline = Json::parseInstant(u"2025-03-05T16:00:00Z");
        task.sourceKeys = { u"yarvo:1"_s, u"appleReminders:x:y"_s };
        task.postponeCount = 3;
        task.splittable = true;
        task.minChunk = 900;
        task.firstStep = u"Open the template"_s;
        task.notBeforeDay = u"2025-03-02"_s;
        QCOMPARE(roundTrip(task), task);
    }

    void shouldCompareEveryField()
    {
        const OpenTask task = minimalRecord();
        const OpenTask later = changed(task, [](auto &t) { t.notBeforeDay = u"2025-03-02"_s; });
        QVERIFY(task != later);
        // Both hashes come from the same default seed, so the difference must stem from
        // notBeforeDay being part of the hash.
        QVERIFY(qHash(task) != qHash(later));
        QCOMPARE(qHash(minimalRecord()), qHash(task));
    }
};

} // namespace tst_opentask

QTEST_GUILESS_MAIN(tst_opentask::TestOpenTask)
#include "tst_opentask.moc"
