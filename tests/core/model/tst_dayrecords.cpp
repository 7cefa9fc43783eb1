/*
 * Checks how check-ins, day plans, day records and plan changes are read from JSON and written
 * back. Each malformed input goes through two modes: strict fails the whole record on a bad value,
 * while lossy keeps what it can and gives up only when a required key is missing or unusable. The
 * tables start from a small valid object, bend one key with with() or without(), and state the
 * expected outcome of both modes. The round-trip tests then show that written records read back
 * equal, and key counts pin which keys are written.
 */
#include "RecordFixture.h"
#include "model/CheckIn.h"
#include "model/DayPlan.h"
#include "model/DayRecord.h"
#include "model/PlanChange.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_dayrecords {

using namespace RecordFixture;

namespace {

// The text must be a valid instant, because the parsed optional is dereferenced directly.
QDateTime at(const char *utc)
{
    return *Json::parseInstant(QString::fromLatin1(utc));
}

// Takes the value by copy, so a shared base record stays untouched from row to row. Callers name T
// explicitly, as in changed<CheckIn>(...), because T cannot be deduced from a lambda passed for a
// std::function.
template<typename T> T changed(T value, const std::function<void(T &)> &change)
{
    change(value);
    return value;
}

// Sets just the three keys a check-in cannot do without and leaves the rest at their defaults. It
// is therefore also the expected result of decoding the base object in the check-in table.
CheckIn minimalCheckIn()
{
    CheckIn checkIn;
    checkIn.day = u"2025-03-01"_s;
    checkIn.wokeAt = 400;
    checkIn.sleepAt = 1380;
    return checkIn;
}

// Must describe the same change as sampleChangeJson(): the decoding test compares the id read from
// that JSON with the id set here.
PlanChange sampleChange()
{
    PlanChange change;
    change.id = QUuid::fromString(u"6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2"_s);
    change.kind = PlanChange::Kind::ToTomorrow;
    change.title = u"Write offer"_s;
    change.detail = u"09:00"_s;
    change.at = at("2025-03-01T08:00:00Z");
    return change;
}

QJsonObject sampleChangeJson()
{
    return parse("{'id':'6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2','kind':'toTomorrow','title':'Write offer',"
                 "'detail':'09:00','at':'2025-03-01T08:00:00Z'}")
        .toObject();
}

// A complete item that strict mode accepts; only the id varies, so tests can tell by id which
// items survived.
QJsonObject sampleItemJson(const QString &id)
{
    return QJsonObject { { u"id"_s, id }, { u"title"_s, u"Focus"_s }, { u"category"_s, u"focus"_s },
        { u"start"_s, u"2025-03-01T09:00:00Z"_s }, { u"duration"_s, 3600 }, { u"source"_s, u"manual"_s } };
}

} // namespace

class TestDayRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Check-in ---------------------------------------------------------------------------

    void shouldDecodeCheckInByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        // The expected result of lossy decoding, where nullopt means that the record is lost. Rows
        // that strict mode accepts use the same column for the strict result.
        QTest::addColumn<std::optional<CheckIn>>("lossyCheckIn");
        const QJsonObject base = parse("{'day':'2025-03-01','wokeAt':400,'sleepAt':1380}").toObject();
        const CheckIn record = minimalCheckIn();
        const std::optional<CheckIn> dropped;

        QTest::newRow("only required keys") << base << true << std::optional(record);
        QTest::newRow("high energy and must-dos") << with(with(base, u"energy"_s, u"high"_s), u"mustDoIDs"_s,
            parse("['a','b#1']")) << true << std::optional(changed<CheckIn>(record, [](auto &c) {
            c.energy = Energy::High;
            c.mustDoIDs = { u"a"_s, u"b#1"_s };
        }));
        // Reading sets no upper limit on must-dos, so a fourth entry is neither an error nor cut
        // off.
        QTest::newRow("more than three must-dos kept") << with(base, u"mustDoIDs"_s, parse("['a','b','c','d']")) << true
                                                       << std::optional(changed<CheckIn>(record, [](auto &c) {
                                                              c.mustDoIDs = { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
                                                          }));
        // Lossy mode replaces an unknown energy name with the default, so the expected record
        // equals the minimal one.
        QTest::newRow("unknown energy") << with(base, u"energy"_s, u"tired"_s) << false << std::optional(record);
        // Lists are repaired entry by entry in lossy mode: the number 1 is dropped and 'a' stays.
        QTest::newRow("must-dos with a number")
            << with(base, u"mustDoIDs"_s, parse("['a',1]")) << false
            << std::optional(changed<CheckIn>(record, [](auto &c) { c.mustDoIDs = { u"a"_s }; }));
        QTest::newRow("bad doneAt") << with(base, u"doneAt"_s, 5) << false << std::optional(record);
        // sleepAt is required, so neither mode can produce a record without it.
        QTest::newRow("without sleepAt") << without(base, u"sleepAt"_s) << false << dropped;
        // A fraction is not rounded to a whole number, and as wokeAt is required, the whole
        // check-in is lost. The same kind of error in an optional key costs just that key.
        QTest::newRow("wokeAt with a fraction") << with(base, u"wokeAt"_s, 400.5) << false << dropped;
        // For a required key, null is as bad as leaving it out.
        QTest::newRow("day null") << with(base, u"day"_s, QJsonValue::Null) << false << dropped;
    }

    void shouldDecodeCheckInByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(std::optional<CheckIn>, lossyCheckIn);
        const auto decoded = strict<CheckIn>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        // On input that strict mode accepts, both modes must agree; they may differ only where
        // something is malformed.
        if (strictOk)
            QCOMPARE(decoded, lossyCheckIn);
        QCOMPARE(lossy<CheckIn>(json), lossyCheckIn);
    }

    // An unset doneAt is left out of the object instead of being written as null, whereas a
    // default energy and an empty must-do list are written.
    void shouldWriteCheckInWithoutAbsentDoneAt()
    {
        const QJsonObject written = minimalCheckIn().toJson().toObject();
        QVERIFY(!written.contains(u"doneAt"_s));
        QCOMPARE(written.value(u"energy"_s), QJsonValue(u"normal"_s));
        QCOMPARE(written.value(u"mustDoIDs"_s), QJsonValue(QJsonArray()));

        // Fills the fields the minimal check-in leaves at their defaults, so that one lost in
        // writing or reading breaks the equality.
        const CheckIn full = changed<CheckIn>(minimalCheckIn(), [](auto &c) {
            c.energy = Energy::Low;
            c.mustDoIDs = { u"x"_s };
            c.doneAt = at("2025-03-01T06:45:00Z");
        });
        QCOMPARE(roundTrip(full), full);
    }

    // ---- Day plan ---------------------------------------------------------------------------

    void shouldDecodePlanByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<QStringList>("lossyItemIDs");
        QTest::addColumn<int>("lossyDeferred");
        QTest::addColumn<int>("lossyChanges");
        QTest::addColumn<QStringList>("lossySickSkipped");

        const QJsonObject base = parse("{'day':'2025-03-01'}").toObject();
        // The middle item lacks its start, so lossy mode is expected to return a and c, in their
        // original order.
        const QJsonArray items { sampleItemJson(u"a"_s), without(sampleItemJson(u"b"_s), u"start"_s),
            sampleItemJson(u"c"_s) };
        // The second task has no estimate and is dropped in lossy mode, leaving one.
        const QJsonArray deferred { parse("{'id':'T','title':'t','category':'focus','estimate':60,'source':'manual'}"),
            parse("{'id':'U','title':'u','category':'focus','source':'manual'}") };
        // Both entries share an id, and the second has a kind that does not exist, so one change
        // remains.
        const QJsonArray changes { sampleChangeJson(), with(sampleChangeJson(), u"kind"_s, u"renamed"_s) };

        QTest::newRow("only day") << base << true << QStringList() << 0 << 0 << QStringList();
        QTest::newRow("a malformed item among good ones")
            << with(base, u"items"_s, items) << false << QStringList { u"a"_s, u"c"_s } << 0 << 0 << QStringList();
        QTest::newRow("a deferred task without estimate")
            << with(base, u"deferred"_s, deferred) << false << QStringList() << 1 << 0 << QStringList();
        QTest::newRow("a change of unknown kind")
            << with(base, u"changes"_s, changes) << false << QStringList() << 0 << 1 << QStringList();
        // The object would be a valid item by itself, but it is not wrapped in a list, so lossy
        // mode reads no items at all.
        QTest::newRow("items not a list")
            << with(base, u"items"_s, sampleItemJson(u"a"_s)) << false << QStringList() << 0 << 0 << QStringList();
        QTest::newRow("sick titles with a number") << with(base, u"sickSkipped"_s, parse("['Run',2,'Swim']")) << false
                                                   << QStringList() << 0 << 0 << QStringList { u"Run"_s, u"Swim"_s };
        // An unreadable time leaves checkedAt unset and keeps the plan. The test slot checks that
        // it is unset for each row.
        QTest::newRow("bad checkedAt") << with(base, u"checkedAt"_s, u"now"_s) << false << QStringList() << 0 << 0
                                       << QStringList();
    }

    void shouldDecodePlanByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(QStringList, lossyItemIDs);
        QFETCH(int, lossyDeferred);
        QFETCH(int, lossyChanges);
        QFETCH(QStringList, lossySickSkipped);

        QCOMPARE(strict<DayPlan>(json).has_value(), strictOk);
        const auto plan = lossy<DayPlan>(json);
        // The day is valid in each row, so lossy mode must always deliver a plan. This check also
        // ends the slot before the dereferences below if it does not.
        QVERIFY(plan);
        QCOMPARE(plan->day, u"2025-03-01"_s);
        QStringList ids;
        for (const PlanItem &item : plan->items)
            ids << item.id;
        QCOMPARE(ids, lossyItemIDs);
        QCOMPARE(plan->deferred.size(), lossyDeferred);
        QCOMPARE(plan->changes.size(), lossyChanges);
        QCOMPARE(plan->sickSkipped, lossySickSkipped);
        QVERIFY(!plan->checkedAt);
    }

    // An empty day is still a text and is accepted, and with the other keys absent the result
    // equals a default plan. A missing day fails in both modes, even if the other keys are fine.
    void shouldReadEmptyPlanAndFailPlanWithoutDay()
    {
        QCOMPARE(strict<DayPlan>(parse("{'day':''}")), DayPlan());
        QVERIFY(!strict<DayPlan>(parse("{'items':[]}")));
        QVERIFY(!lossy<DayPlan>(parse("{'items':[]}")));
    }

    void shouldRoundTripPlan()
    {
        DayPlan plan;
        plan.day = u"2025-03-01"_s;
        // Two ids that differ only in the suffix #1 must survive as they are and in this order.
        plan.items = { *strict<PlanItem>(sampleItemJson(u"a"_s)), *strict<PlanItem>(sampleItemJson(u"a#1"_s)) };
        plan.deferred = { *strict<OpenTask>(
            parse("{'id':'T','title':'t','category':'sales','estimate':60,'source':'quickInput'}")) };
        plan.changes = { sampleChange() };
        plan.checkedAt = at("2025-03-01T08:00:05Z");
        plan.sickSkipped = { u"Run"_s };
        QCOMPARE(roundTrip(plan), plan);

        // A default plan still writes its empty lists: day, items, deferred, changes and
        // sickSkipped make five keys, and only the unset checkedAt is left out.
        const QJsonObject written = DayPlan().toJson().toObject();
        QVERIFY(!written.contains(u"checkedAt"_s));
        QCOMPARE(written.size(), 5);
    }

    // ---- Day record -------------------------------------------------------------------------

    void shouldDecodeDayRecordByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<std::optional<DayRecord>>("lossyRecord");
        const QJsonObject base = parse("{'day':'2025-03-01'}").toObject();
        // The empty braces make a default DayRecord, so the expected record has nothing but its
        // day set.
        const DayRecord record = changed<DayRecord>({}, [](auto &r) { r.day = u"2025-03-01"_s; });

        QTest::newRow("only day") << base << true << std::optional(record);
        QTest::newRow("minutes by category") << with(base, u"minutesByCategory"_s, parse("{'focus':90,'body':30}"))
                                             << true << std::optional(changed<DayRecord>(record, [](auto &r) {
                                                    r.minutesByCategory = { { u"focus"_s, 90 }, { u"body"_s, 30 } };
                                                }));
        // Unlike a list, a map is not repaired entry by entry. One bad value discards it whole, so
        // the valid 90 for focus is lost too and the map falls back to its default.
        QTest::newRow("a text among the minutes: the whole map is bad") << with(base, u"minutesByCategory"_s,
            parse("{'focus':90,'body':'half an hour'}")) << false << std::optional(record);
        QTest::newRow("goal steps as a list")
            << with(base, u"goalSteps"_s, parse("[1,2]")) << false << std::optional(record);
        // Within a list, null is a bad entry: strict mode fails on it, and lossy mode drops it and
        // keeps R1 and R2.
        QTest::newRow("routines with a null") << with(base, u"doneRoutineIDs"_s, parse("['R1',null,'R2']")) << false
                                              << std::optional(changed<DayRecord>(record, [](auto &r) {
                                                     r.doneRoutineIDs = { u"R1"_s, u"R2"_s };
                                                 }));
        // Numbers are not taken as booleans, so 1 does not mean true and lossy mode keeps the
        // default.
        QTest::newRow("sick as a number") << with(base, u"sick"_s, 1) << false << std::optional(record);
        QTest::newRow("screen minutes with a fraction")
            << with(base, u"screenMinutes"_s, 2.5) << false << std::optional(record);
        QTest::newRow("without day") << QJsonObject { { u"sick"_s, true } } << false << std::optional<DayRecord>();
    }

    void shouldDecodeDayRecordByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(std::optional<DayRecord>, lossyRecord);
        const auto decoded = strict<DayRecord>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        if (strictOk)
            QCOMPARE(decoded, lossyRecord);
        QCOMPARE(lossy<DayRecord>(json), lossyRecord);
    }

    // Sets each of the eight keys, so a field forgotten in writing or reading shows up as a
    // difference. The routine ids are deliberately not in alphabetical order, which would reveal
    // any sorting. A default record writes the same eight keys, so a new field changes both this
    // list and the count.
    void shouldRoundTripDayRecordWithEveryKey()
    {
        DayRecord record;
        record.day = u"2025-03-01"_s;
        record.doneRoutineIDs = { u"R2"_s, u"R1"_s };
        record.minutesByCategory = { { u"focus"_s, 120 } };
        record.screenMinutes = 42;
        record.postponed = 3;
        record.jokersUsed = 1;
        record.sick = true;
        record.goalSteps = { { u"G1"_s, 2 } };
        QCOMPARE(roundTrip(record), record);
        QCOMPARE(DayRecord().toJson().toObject().size(), 8);
    }

    // ---- Plan change ------------------------------------------------------------------------

    void shouldDecodeChangeByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        // When this is false there is no change to look at, so the test slot returns early and the
        // keepsId and detail cells of that row are not used.
        QTest::addColumn<bool>("lossyKept");
        QTest::addColumn<bool>("keepsId");
        QTest::addColumn<QString>("detail");
        const QJsonObject base = sampleChangeJson();

        QTest::newRow("complete") << base << true << true << true << u"09:00"_s;
        // Letter case does not matter when an id is read, so this is still the id of the sample
        // change.
        QTest::newRow("lower-case id") << with(base, u"id"_s, u"6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s) << true << true
                                       << true << u"09:00"_s;
        // A missing id is no error, even in strict mode; the change gets a new one, so keepsId is
        // false. Null in the next row counts as missing.
        QTest::newRow("without id") << without(base, u"id"_s) << true << true << false << u"09:00"_s;
        QTest::newRow("id null") << with(base, u"id"_s, QJsonValue::Null) << true << true << false << u"09:00"_s;
        // Braces are refused, although QUuid::fromString would accept them. Lossy mode then keeps
        // the change but gives it a new id, as it does for an id of the wrong type.
        QTest::newRow("id in braces") << with(base, u"id"_s, u"{6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2}"_s) << false
                                      << true << false << u"09:00"_s;
        QTest::newRow("id as a number") << with(base, u"id"_s, 7) << false << true << false << u"09:00"_s;
        // detail is optional and becomes empty when absent, which strict mode allows; a detail of
        // the wrong type in the next row is an error there.
        QTest::newRow("without detail") << without(base, u"detail"_s) << true << true << true << QString();
        QTest::newRow("detail as a number") << with(base, u"detail"_s, 9) << false << true << true << QString();
        // at, kind and title are required, so in this and the next two rows both modes reject the
        // change.
        QTest::newRow("without at") << without(base, u"at"_s) << false << false << false << QString();
        QTest::newRow("unknown kind") << with(base, u"kind"_s, u"renamed"_s) << false << false << false << QString();
        QTest::newRow("without title") << without(base, u"title"_s) << false << false << false << QString();
    }

    void shouldDecodeChangeByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(bool, lossyKept);
        QFETCH(bool, keepsId);
        QFETCH(QString, detail);

        QCOMPARE(strict<PlanChange>(json).has_value(), strictOk);
        const auto change = lossy<PlanChange>(json);
        QCOMPARE(change.has_value(), lossyKept);
        if (!change)
            return;
        QCOMPARE(change->id == sampleChange().id, keepsId);
        // A replaced id must be a real one, since a null id would also count as not kept in the
        // check above.
        QVERIFY(!change->id.isNull());
        QCOMPARE(change->detail, detail);
        QCOMPARE(change->kind, PlanChange::Kind::ToTomorrow);
    }

    // The new id is made during decoding and is not derived from the content. Reading the same
    // JSON twice therefore gives two unequal changes, so code that compares or looks up by id must
    // not decode such input again and expect a match.
    void shouldGiveChangeWithoutIdAFreshIdAtEveryRead()
    {
        const QJsonObject json = without(sampleChangeJson(), u"id"_s);
        const auto first = strict<PlanChange>(json);
        const auto second = strict<PlanChange>(json);
        QVERIFY(first && second);
        QVERIFY(first->id != second->id);
        QVERIFY(*first != *second); // differing only in id
    }

    // Pins the stored name of each kind. These names are the file format, so renaming one would
    // make existing records unreadable.
    void shouldWriteChangeWithUpperCaseIdAndExactKind_data()
    {
        QTest::addColumn<PlanChange::Kind>("kind");
        QTest::addColumn<QString>("raw");
        QTest::newRow("merged") << PlanChange::Kind::Merged << u"merged"_s;
        QTest::newRow("added") << PlanChange::Kind::Added << u"added"_s;
        QTest::newRow("moved") << PlanChange::Kind::Moved << u"moved"_s;
        QTest::newRow("split") << PlanChange::Kind::Split << u"split"_s;
        QTest::newRow("toTomorrow") << PlanChange::Kind::ToTomorrow << u"toTomorrow"_s;
        QTest::newRow("removed") << PlanChange::Kind::Removed << u"removed"_s;
    }

    void shouldWriteChangeWithUpperCaseIdAndExactKind()
    {
        QFETCH(PlanChange::Kind, kind);
        QFETCH(QString, raw);
        const PlanChange change = changed<PlanChange>(sampleChange(), [&](auto &c) { c.kind = kind; });
        const QJsonObject written = change.toJson().toObject();
        QCOMPARE(written.value(u"kind"_s).toString(), raw);
        // QUuid::toString gives lower-case letters and, by default, braces, so the writer has to
        // convert to this bare upper-case form.
        QCOMPARE(written.value(u"id"_s).toString(), u"6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2"_s);
        QCOMPARE(written.size(), 5);
        QCOMPARE(roundTrip(change), change);
    }

    // An empty detail is written as an empty text and not left out, so a change has the same five
    // keys with or without a detail.
    void shouldWriteEmptyDetailOfChange()
    {
        const PlanChange change = changed<PlanChange>(sampleChange(), [](auto &c) { c.detail.clear(); });
        QCOMPARE(change.toJson().toObject().value(u"detail"_s), QJsonValue(u""_s));
    }
};

} // namespace tst_dayrecords

QTEST_GUILESS_MAIN(tst_dayrecords::TestDayRecords)
#include "tst_dayrecords.moc"
