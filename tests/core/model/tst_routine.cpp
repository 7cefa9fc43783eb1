/*
 * Checks how a Routine is read from JSON and written back. A strict decode fails on a bad value. A
 * lossy one puts the default in place of a bad optional field and gives up the record when a
 * required field is bad. The tests start from one small JSON object and the hand-built record that
 * equals it, then change a key on one side and a field on the other, so the two builders must stay
 * in step.
 */
#include "RecordFixture.h"
#include "model/Routine.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_routine {

using namespace RecordFixture;

namespace {

// Holds no optional key, so enabled, anchor and weekdays of the decoded routine come from the
// reader's defaults.
QJsonObject minimalRoutine()
{
    // The text uses single quotes, which JSON itself does not allow, so it has to go through the
    // fixture's parse.
    return parse("{'id':'R1','title':'Run','category':'body','duration':1800,'windowStart':420,'windowEnd':540}")
        .toObject();
}

// Sets just the fields that minimalRoutine() names. The others keep the struct's own defaults, so
// comparing the two also shows that reader and struct agree on them.
Routine minimalRecord()
{
    Routine routine;
    routine.id = u"R1"_s;
    routine.title = u"Run"_s;
    routine.category = Category::Body;
    routine.duration = 1800;
    routine.windowStart = 420;
    routine.windowEnd = 540;
    return routine;
}

// Works on its own copy, so one base record can serve many data rows.
Routine changed(Routine routine, const std::function<void(Routine &)> &change)
{
    change(routine);
    return routine;
}

} // namespace

class TestRoutine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeMinimalRoutineWithDefaultsAndWriteThemBack()
    {
        const auto routine = strict<Routine>(minimalRoutine());
        QVERIFY(routine);
        QCOMPARE(*routine, minimalRecord());
        // Stated on its own because the comparison above would still hold if the default changed
        // in the reader and the struct together.
        QVERIFY(routine->enabled);
        QCOMPARE(routine->anchor, RoutineAnchor::Clock);

        const QJsonObject written = routine->toJson().toObject();
        QCOMPARE(written.value(u"enabled"_s), QJsonValue(true));
        QCOMPARE(written.value(u"anchor"_s), QJsonValue(u"clock"_s));
        // An empty set is still written, as an empty array, while the unset optionals below leave
        // no key behind.
        QCOMPARE(written.value(u"weekdays"_s), QJsonValue(QJsonArray()));
        for (const QString &key : { u"everyNthDay"_s, u"firstStep"_s, u"action"_s })
            QVERIFY2(!written.contains(key), qPrintable(key));
        // Six keys from the input plus enabled, anchor and weekdays.
        QCOMPARE(written.size(), 9);
    }

    void shouldDecodeByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        // An empty optional means that the lossy mode drops the routine. Where strictOk is true,
        // the strict result must equal this column too.
        QTest::addColumn<std::optional<Routine>>("lossyRoutine");
        const QJsonObject base = minimalRoutine();
        const Routine record = minimalRecord();
        const std::optional<Routine> dropped;

        QTest::newRow("disabled") << with(base, u"enabled"_s, false) << true
                                  << std::optional(changed(record, [](auto &r) { r.enabled = false; }));
        QTest::newRow("after wake") << with(base, u"anchor"_s, u"afterWake"_s) << true
                                    << std::optional(
                                           changed(record, [](auto &r) { r.anchor = RoutineAnchor::AfterWake; }));
        QTest::newRow("unknown anchor") << with(base, u"anchor"_s, u"noon"_s) << false << std::optional(record);
        QTest::newRow("weekdays empty") << with(base, u"weekdays"_s, QJsonArray()) << true << std::optional(record);
        QTest::newRow("weekdays with a duplicate")
            << with(base, u"weekdays"_s, parse("[2,2,3]")) << true << std::optional(changed(record, [](auto &r) {
                   r.weekdays = { 2, 3 };
               }));
        // The reader does not check the range of a weekday: 0 and 9 come back as they are.
        QTest::newRow("weekdays outside the week kept")
            << with(base, u"weekdays"_s, parse("[0,9]")) << true << std::optional(changed(record, [](auto &r) {
                   r.weekdays = { 0, 9 };
               }));
        // One bad element costs the whole set, so 2 and 4 are lost with the text.
        QTest::newRow("weekdays with a text: whole set is bad")
            << with(base, u"weekdays"_s, parse("[2,'mon',4]")) << false << std::optional(record);
        // Null counts as absent for an optional field, even strictly. For the required duration
        // further down it is an error.
        QTest::newRow("everyNthDay null")
            << with(base, u"everyNthDay"_s, QJsonValue::Null) << true << std::optional(record);
        QTest::newRow("everyNthDay 3") << with(base, u"everyNthDay"_s, 3) << true
                                       << std::optional(changed(record, [](auto &r) { r.everyNthDay = 3; }));
        QTest::newRow("everyNthDay as text") << with(base, u"everyNthDay"_s, u"3"_s) << false << std::optional(record);
        QTest::newRow("malformed action")
            << with(base, u"action"_s, parse("{'url':'x'}")) << false << std::optional(record);
        QTest::newRow("fractional duration") << with(base, u"duration"_s, 1800.5) << true
                                             << std::optional(changed(record, [](auto &r) { r.duration = 1800.5; }));
        QTest::newRow("without windowEnd") << without(base, u"windowEnd"_s) << false << dropped;
        QTest::newRow("windowStart as text") << with(base, u"windowStart"_s, u"07:00"_s) << false << dropped;
        QTest::newRow("without title") << without(base, u"title"_s) << false << dropped;
        QTest::newRow("duration null") << with(base, u"duration"_s, QJsonValue::Null) << false << dropped;
    }

    void shouldDecodeByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(std::optional<Routine>, lossyRoutine);
        const auto decoded = strict<Routine>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        if (strictOk)
            QCOMPARE(decoded, lossyRoutine);
        QCOMPARE(lossy<Routine>(json), lossyRoutine);
    }

    void shouldKeepTheRestOfTheListWhenOneRoutineFails()
    {
        const QJsonObject good = minimalRoutine();
        // The middle routine lacks a required key. The ids a and c show which ones survive and in
        // what order.
        const QJsonArray list { with(good, u"id"_s, u"a"_s), without(good, u"windowEnd"_s),
            with(good, u"id"_s, u"c"_s) };
        QVERIFY(!strict<QList<Routine>>(list));
        const QList<Routine> routines = lossyList<Routine>(list);
        QCOMPARE(routines.size(), 2);
        QCOMPARE(routines.at(0).id, u"a"_s);
        QCOMPARE(routines.at(1).id, u"c"_s);
    }

    void shouldRoundTripEveryField_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::newRow("defaults") << minimalRecord();
        QTest::newRow("disabled before sleep") << changed(minimalRecord(), [](auto &r) {
            r.enabled = false;
            r.anchor = RoutineAnchor::BeforeSleep;
            // The window starts at 90 and ends at 0, so this row also shows that the end may be
            // smaller than the start.
            r.windowStart = 90;
            r.windowEnd = 0;
        });
        QTest::newRow("every field") << changed(minimalRecord(), [](auto &r) {
            r.weekdays = { 1, 7, 4 };
            r.everyNthDay = 2;
            r.firstStep = u"Shoes on"_s;
            r.action = ItemAction::url(u"https://example.com/plan"_s);
            r.anchor = RoutineAnchor::AfterWake;
        });
    }

    void shouldRoundTripEveryField()
    {
        QFETCH(Routine, routine);
        QCOMPARE(roundTrip(routine), routine);
    }

    void shouldTreatWeekdaysAsASet()
    {
        const auto first = strict<Routine>(with(minimalRoutine(), u"weekdays"_s, parse("[6,2,4]")));
        // Differs from the first list in order and by a second 4. Both must give the set 2, 4, 6,
        // with equal hashes, since equal values must hash alike in Qt's hash containers.
        const auto second = strict<Routine>(with(minimalRoutine(), u"weekdays"_s, parse("[2,4,6,4]")));
        QVERIFY(first && second);
        QCOMPARE(*first, *second);
        QCOMPARE(qHash(*first), qHash(*second));
    }
};

} // namespace tst_routine

QTEST_GUILESS_MAIN(tst_routine::TestRoutine)
#include "tst_routine.moc"
