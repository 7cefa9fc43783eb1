/*
 * Checks how the StoredState document is decoded, repaired, migrated and encoded. The tests take a
 * full JSON document, spoil or replace one key, and decode it in both modes: strict must fail with
 * a message that names the key, lossy must fall back for that key and leave the others alone. A
 * second group fills the records in code with extreme values and sends them through JSON text and
 * back. Each decode of a whole document gets the same fixed time, because dismissals migrated from
 * the legacy key take it as their own.
 */
#include "JsonFixture.h"
#include "model/StoredState.h"
#include "support/JsonText.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_storedstate {

namespace {

// Fixed instead of the current time, so that migrated dismissals can be compared with exact
// values.
const QDateTime decodedAt(QDate(2025, 3, 4), QTime(7, 30), QTimeZone::utc());

// Relies on strict being the mode when no LossyScope is alive.
Json::Decoded<StoredState> decodeStrict(const QJsonValue &json)
{
    return StoredState::decode(json, decodedAt);
}

Json::Decoded<StoredState> decodeLossy(const QJsonValue &json)
{
    // The mode is not a parameter of decode but holds for as long as this object lives, so it must
    // be a named local that outlasts the call below.
    const Json::LossyScope scope(true);
    return StoredState::decode(json, decodedAt);
}

// The empty document as a stored file without usable settings reads it.
StoredState emptyAsRead()
{
    StoredState state;
    // A state built in code has onboardingDone false, while one read without settings has it true.
    // Comparing with a plain StoredState() would therefore fail.
    state.settings = StoredState::fallbackSettings();
    return state;
}

// One good value for every key of the document.
QJsonObject fullDocument()
{
    // Other tests pin values from this text, such as workStart 540 and the two dismissals, of
    // which yarvo:8 has no due on purpose for the absent case. It must decode strictly as a whole,
    // since many tests use the decoded state as their expected value.
    return JsonFixture::parse(
        "{'settings':{'workStart':540,'onboardingDone':true,'blockedBundleIDs':[]},"
        "'routines':[{'id':'sport','title':'Sport','category':'body','duration':3600,"
        "'windowStart':420,'windowEnd':600}],"
        "'checkIn':{'day':'2025-03-04','wokeAt':400,'sleepAt':1380,'energy':'high','mustDoIDs':['T1']},"
        "'history':{'2025-03-03':{'day':'2025-03-03','sick':true,'goalSteps':{'G1':2}}},"
        "'openTasks':[{'id':'T1','title':'Offer','category':'sales','estimate':5400,'source':'yarvo',"
        "'sourceKeys':['yarvo:7']}],"
        "'plan':{'day':'2025-03-04','items':[{'id':'E1','title':'Team Sync','category':'focus',"
        "'start':'2025-03-04T09:00:00Z','duration':1800,'source':'appleCalendar','isFixed':true}],"
        "'checkedAt':'2025-03-04T07:00:00Z','changes':[{'id':'6F1C1E1A-2B3C-4D5E-8F90-A1B2C3D4E5F6',"
        "'kind':'added','title':'Team Sync','at':'2025-03-04T07:00:00Z'}]},"
        "'dismissals':{'yarvo:9':{'due':'2025-03-10T00:00:00Z','at':'2025-03-01T12:00:00Z'},"
        "'yarvo:8':{'at':'2025-03-02T12:00:00Z'}},"
        "'fixedEvents':[{'id':'E2','title':'Dentist','category':'body','start':'2025-03-05T08:00:00Z',"
        "'duration':3600,'source':'appleCalendar','isFixed':true}],"
        "'fixedEventsFetchedAt':'2025-03-04T07:29:00Z',"
        "'writeBack':{'pending':{'appleReminders:x':'2025-03-04T07:31:00Z'},'written':{},'reopening':[]},"
        "'completableSourceKeys':['yarvo:7','appleReminders:x'],"
        "'reminders':[{'id':'R1','title':'Call Mum','due':'2025-03-04T17:00:00Z','repeats':'weekly'}],"
        "'extras':{'reminder:R1':{'note':'ask about Sunday','updatedAt':'2025-03-03T20:00:00Z',"
        "'attachments':[{'id':'A1','kind':'link','name':'example.org','location':'https://example.org',"
        "'addedAt':'2025-03-03T20:00:00Z'}]}},"
        "'health':{'status':{'sick':{'since':'2025-03-03','severity':'light'}},'canWork':true},"
        "'goals':[{'id':'G1','title':'Marathon','category':'body','patterns':['laufen']}],"
        "'praised':{'goal-steps:G1:10':'2025-03-02T18:00:00Z'},"
        "'blockPurposes':{'team sync':{'goal':{'_0':'G1'}},'dentist':{'none':{}}}}")
        .toObject();
}

// Changes a copy. An existing key is replaced, which is how the tests put a bad value in place of
// a good one.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

// The values a document of every record is filled with.
struct Fill
{
    QDateTime instant;
    int minutes = 0; // every whole number the reader takes as 32 bits; durations are as many minutes
    qint64 count = 0; // the goal's banked steps, read as 64 bits
    // Serves as title, id, day and map key alike, so an empty or very long text is tried in all of
    // these places.
    QString text;
};

// Every record of the document at least once, each field of it set from `fill`.
StoredState everyRecord(const Fill &fill)
{
    const QString &text = fill.text;
    // Multiplied as double: with the largest int as minutes, times 60 would overflow in int
    // arithmetic.
    const double seconds = fill.minutes * 60.0;
    const QStringList texts { text };

    PlanItem item;
    item.id = text;
    item.title = text;
    item.start = fill.instant;
    item.duration = seconds;
    item.isFixed = true;
    item.firstStep = text;
    item.sourceKeys = texts;
    item.postponeCount = fill.minutes;
    item.action = ItemAction::url(text);
    item.notes = text;
    item.details = ItemDetails { text, text, text, text, fill.instant };

    OpenTask task;
    task.id = text;
    task.title = text;
    task.estimate = seconds;
    task.deadline = fill.instant;
    task.sourceKeys = texts;
    task.postponeCount = fill.minutes;
    task.minChunk = seconds;
    task.firstStep = text;
    task.notBeforeDay = text;

    Routine routine;
    routine.id = text;
    routine.title = text;
    routine.duration = seconds;
    // Goes far outside a week for most fills, which works because the reader keeps weekdays of any
    // value.
    routine.weekdays = { fill.minutes };
    routine.everyNthDay = fill.minutes;
    routine.windowStart = fill.minutes;
    routine.windowEnd = fill.minutes;
    routine.firstStep = text;
    // Another kind of action than the plan item has, so both kinds pass through writer and reader.
    routine.action = ItemAction::linkedInList(text);

    StoredState state;
    DaySettings &settings = state.settings;
    // Walks over the addresses of the whole-number settings to give them one value. A new setting
    // of this sort must be added by hand, or it keeps its default and its edges go untested.
    for (int *minutes :
        { &settings.wakeDefault, &settings.sleepDefault, &settings.workStart, &settings.workEnd,
            &settings.overlaySeconds, &settings.bannerMinutesBefore, &settings.sittingLimitMinutes,
            &settings.jokersPerDay, &settings.jokerMinutes, &settings.postponeLimit, &settings.plannerIntervalMinutes })
        *minutes = fill.minutes;
    settings.workdays = { fill.minutes };
    settings.blockedBundleIDs = texts;
    // 4294967295 does not fit into a signed 32-bit int, so this value comes back only if the
    // reader takes the field as unsigned. It does not depend on the fill and is the same on both
    // sides of the comparison.
    settings.sidebarDisplay = std::numeric_limits<quint32>::max();
    state.routines = { routine };
    state.checkIn = CheckIn { text, fill.minutes, fill.minutes, Energy::High, texts, fill.instant };
    state.history = { { text,
        DayRecord { text, texts, { { text, fill.minutes } }, fill.minutes, fill.minutes, fill.minutes, true,
            { { text, fill.minutes } } } } };
    state.openTasks = { task };
    // The id is a constant because the test calls this function twice, for the written and for the
    // expected state. A newly generated id would make the two differ.
    const PlanChange change { QUuid(u"6F1C1E1A-2B3C-4D5E-8F90-A1B2C3D4E5F6"_s), PlanChange::Kind::Moved, text, text,
        fill.instant };
    // Uses the same item and task as the top-level lists, so these records are also checked when
    // nested inside the plan.
    state.plan = DayPlan { text, { item }, { task }, { change }, fill.instant, texts };
    state.dismissals = { { text, Dismissal { fill.instant, fill.instant } } };
    state.fixedEvents = { item };
    state.fixedEventsFetchedAt = fill.instant;
    state.writeBack.pending = { { text, fill.instant } };
    state.writeBack.written = { { text, text } };
    state.writeBack.reopening = { text };
    state.completableSourceKeys = { text };
    state.reminders
        = { Reminder { text, text, fill.instant, ReminderRepeat::Monthly, fill.minutes, fill.instant, text } };
    state.extras = { { text,
        ItemExtras {
            { Attachment { text, Attachment::Kind::Link, text, text, fill.instant } }, text, fill.instant } } };
    state.health = HealthState { HealthStatus::sick(text, SickSeverity::Heavy), true, text };
    Goal goal;
    goal.id = text;
    goal.title = text;
    goal.why = text;
    goal.payoff = text;
    goal.deadline = fill.instant;
    goal.patterns = texts;
    // A constant, so the negative and very large fills do not reach this field.
    goal.percent = 50;
    // The one field filled from the 64-bit count. A negative count comes back as 0, so the
    // expected fill must say 0 there.
    goal.steps = fill.count;
    goal.start = fill.instant;
    state.goals = { goal };
    state.praised = { { text, fill.instant } };
    state.blockPurposes = { { text, BlockPurpose::forGoal(text) } };
    return state;
}

// A long text with everything JSON must escape or encode: quotes, backslashes, control
// characters, umlauts and characters beyond the basic plane.
QString longText()
{
    // Twelve UTF-16 units long, since the emoji takes two.
    const QString piece = u"\"\\\n\t\u0001 äß 😀 "_s;
    QString text;
    while (text.size() < 100'000)
        text += piece;
    // The loop stops at 8334 pieces, or 100,008 units. Cutting the last 8 leaves 8333 whole pieces
    // and the first four units of another: quote, backslash, newline and tab. The cut so misses
    // the surrogate pair of the emoji; half a pair could not be encoded as UTF-8 and would not
    // come back unchanged. Keep this in mind when changing the piece or the length.
    text.truncate(100'000);
    return text;
}

QDateTime utc(QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

class TestStoredState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldReadAnEmptyObjectAsTheEmptyDocumentWithOnboardingDone()
    {
        // A missing key is no error in either mode, so both must give the same state.
        for (const auto &decoded : { decodeStrict(QJsonObject()), decodeLossy(QJsonObject()) }) {
            QVERIFY(decoded);
            QCOMPARE(*decoded.value, emptyAsRead());
            QVERIFY(decoded.value->settings.onboardingDone);
            QVERIFY(decoded.value->settings.blockedBundleIDs.isEmpty());
            QCOMPARE(decoded.value->plan.day, QString());
        }
        // Shows that the flag checked above comes from reading and not from the struct's default.
        QVERIFY(!StoredState().settings.onboardingDone);
    }

    void shouldReadEveryKeyOfAFullDocument()
    {
        const auto decoded = decodeStrict(fullDocument());

        // QVERIFY2 leaves the test on failure, so the value below is only dereferenced after a
        // successful decode.
        QVERIFY2(decoded, qPrintable(decoded.error.message));
        const StoredState &state = *decoded.value;
        QCOMPARE(state.settings.workStart, 540);
        QCOMPARE(state.routines.size(), 1);
        QCOMPARE(state.checkIn->energy, Energy::High);
        QVERIFY(state.history.value(u"2025-03-03"_s).sick);
        QCOMPARE(state.openTasks.first().sourceKeys, QStringList { u"yarvo:7"_s });
        QCOMPARE(state.plan.items.first().title, u"Team Sync"_s);
        QCOMPARE(state.dismissals.size(), 2);
        QVERIFY(!state.dismissals.value(u"yarvo:8"_s).due);
        QCOMPARE(state.fixedEvents.first().id, u"E2"_s);
        QCOMPARE(state.fixedEventsFetchedAt, QDateTime(QDate(2025, 3, 4), QTime(7, 29), QTimeZone::utc()));
        QCOMPARE(state.writeBack.pending.size(), 1);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(state.completableSourceKeys, (QSet<QString> { u"yarvo:7"_s, u"appleReminders:x"_s }));
        QCOMPARE(state.reminders.first().repeats, ReminderRepeat::Weekly);
        QCOMPARE(state.extras.value(u"reminder:R1"_s).attachments.first().id, u"A1"_s);
        QCOMPARE(state.health.status, HealthStatus::sick(u"2025-03-03"_s, SickSeverity::Light));
        QCOMPARE(state.goals.first().patterns, QStringList { u"laufen"_s });
        QCOMPARE(state.praised.size(), 1);
        QCOMPARE(state.blockPurposes.value(u"team sync"_s), BlockPurpose::forGoal(u"G1"_s));
    }

    void shouldGiveBackAnEqualDocumentAfterWritingAndReading()
    {
        // Dereferenced without a check; shouldReadEveryKeyOfAFullDocument is the test that reports
        // why fullDocument() cannot be read.
        const StoredState state = *decodeStrict(fullDocument()).value;

        const auto encoded = state.encode();
        QVERIFY(encoded);
        // Goes through the bytes of a file and not just through the QJsonValue tree, so number and
        // text formatting are part of the check.
        const QByteArray file = QJsonDocument(encoded.value.toObject()).toJson();
        const auto reread = decodeStrict(QJsonDocument::fromJson(file).object());

        QVERIFY2(reread, qPrintable(reread.error.message));
        QCOMPARE(*reread.value, state);
        QCOMPARE(qHash(*reread.value), qHash(state));
    }

    void shouldWriteEveryKeyButAbsentOptionals()
    {
        // Must stay in alphabetical order, because QJsonObject::keys() returns sorted keys and the
        // lists are compared in order. A new key of the document has to be added at its sorted
        // place.
        const QStringList all { u"blockPurposes"_s, u"checkIn"_s, u"completableSourceKeys"_s, u"dismissals"_s,
            u"extras"_s, u"fixedEvents"_s, u"fixedEventsFetchedAt"_s, u"goals"_s, u"health"_s, u"history"_s,
            u"openTasks"_s, u"plan"_s, u"praised"_s, u"reminders"_s, u"routines"_s, u"settings"_s, u"writeBack"_s };
        // Empty lists and maps are still written, so a fresh state has 15 of the 17 keys. Just the
        // two optionals disappear.
        QStringList withoutOptionals = all;
        withoutOptionals.removeAll(u"checkIn"_s);
        withoutOptionals.removeAll(u"fixedEventsFetchedAt"_s);

        const QJsonObject full = decodeStrict(fullDocument()).value->toJson().toObject();
        const QJsonObject empty = StoredState().toJson().toObject();

        QCOMPARE(full.keys(), all);
        QCOMPARE(empty.keys(), withoutOptionals);
    }

    void shouldTreatNullAsMissing_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : { "settings", "routines", "checkIn", "history", "openTasks", "plan", "dismissals",
                 "fixedEvents", "fixedEventsFetchedAt", "writeBack", "completableSourceKeys", "reminders", "extras",
                 "health", "goals", "praised", "blockPurposes" })
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void shouldTreatNullAsMissing()
    {
        QFETCH(QString, key);

        // The document holds this one key and nothing else, so a null must give exactly what an
        // empty object gives. For settings that includes onboardingDone being true.
        const auto decoded = decodeStrict(QJsonObject { { key, QJsonValue::Null } });

        QVERIFY(decoded);
        QCOMPARE(*decoded.value, emptyAsRead());
    }

    // Covers the keys whose value falls back as a whole. The lists that lose single elements are
    // tested in shouldDropOnlyBadListElementsLossily.
    void shouldFailStrictlyAndFallBackLossilyForABadValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("settings of the wrong type") << u"settings"_s << QByteArray("[1]");
        QTest::newRow("check-in without its day") << u"checkIn"_s << QByteArray("{'wokeAt':400,'sleepAt':1380}");
        // The first record is good, yet the lossy mode gives up the whole history, not just the
        // bad entry.
        QTest::newRow("one bad history record")
            << u"history"_s << QByteArray("{'2025-03-03':{'day':'2025-03-03'},'x':{}}");
        QTest::newRow("plan without its day") << u"plan"_s << QByteArray("{'items':[]}");
        QTest::newRow("a dismissal without its time") << u"dismissals"_s << QByteArray("{'yarvo:1':{}}");
        QTest::newRow("a dismissal with a bad due")
            << u"dismissals"_s << QByteArray("{'yarvo:1':{'due':'soon','at':'2025-03-01T12:00:00Z'}}");
        QTest::newRow("fetched at no time") << u"fixedEventsFetchedAt"_s << QByteArray("['2025']");
        QTest::newRow("write-back not an object") << u"writeBack"_s << QByteArray("[]");
        // The readable 'a' is lost as well: one number empties the whole set.
        QTest::newRow("completable keys with a number") << u"completableSourceKeys"_s << QByteArray("['a',1]");
        // T2 is good but goes with T1. A fault deeper inside an entry is milder, as
        // shouldRepairInsideRecordsLossily shows.
        QTest::newRow("extras entry that is no object") << u"extras"_s << QByteArray("{'T1':[],'T2':{'note':'n'}}");
        QTest::newRow("an unreadable health status") << u"health"_s << QByteArray("{'status':{'sick':{}}}");
        QTest::newRow("praised with a bad time") << u"praised"_s << QByteArray("{'sport:1':'yesterday'}");
        // A purpose must name a single case, so 'none' together with 'goal' is an error, and the
        // good entry 'a' is lost with it.
        QTest::newRow("a purpose with two cases")
            << u"blockPurposes"_s << QByteArray("{'a':{'none':{}},'b':{'none':{},'goal':{'_0':'g'}}}");
    }
    void shouldFailStrictlyAndFallBackLossilyForABadValue()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, bad);
        // every other key holds a good value
        const QJsonObject document = with(fullDocument(), key, JsonFixture::parse("[" + bad + "]").toArray().first());

        const auto strict = decodeStrict(document);
        const auto lossy = decodeLossy(document);

        QVERIFY(!strict);
        // The message starts with the key and a colon, for example "history:", so a reader of the
        // error can tell which part of the document is bad.
        QVERIFY2(strict.error.message.startsWith(key + u':'), qPrintable(strict.error.message));
        QVERIFY(lossy);
        // Starts from the good document and empties one field, so the final comparison also proves
        // that the bad key did not disturb its neighbours.
        StoredState expected = *decodeStrict(fullDocument()).value;
        const StoredState empty = emptyAsRead();
        // Each key used in the data rows needs a branch here. Without one, expected keeps the good
        // value while the lossy state holds the fallback, and the row fails.
        if (key == "settings"_L1)
            expected.settings = empty.settings;
        else if (key == "checkIn"_L1)
            expected.checkIn = empty.checkIn;
        else if (key == "history"_L1)
            expected.history = empty.history;
        else if (key == "plan"_L1)
            expected.plan = empty.plan;
        else if (key == "dismissals"_L1)
            expected.dismissals = empty.dismissals;
        else if (key == "fixedEventsFetchedAt"_L1)
            expected.fixedEventsFetchedAt = empty.fixedEventsFetchedAt;
        else if (key == "writeBack"_L1)
            expected.writeBack = empty.writeBack;
        else if (key == "completableSourceKeys"_L1)
            expected.completableSourceKeys = empty.completableSourceKeys;
        else if (key == "extras"_L1)
            expected.extras = empty.extras;
        else if (key == "health"_L1)
            expected.health = empty.health;
        else if (key == "praised"_L1)
            expected.praised = empty.praised;
        else if (key == "blockPurposes"_L1)
            expected.blockPurposes = empty.blockPurposes;
        QCOMPARE(*lossy.value, expected);
    }

    void shouldRepairInsideRecordsLossily()
    {
        // The faults sit inside the records: workStart is a text, and the first attachment has no
        // id.
        const QJsonObject document
            = JsonFixture::parse("{'settings':{'workStart':'8','workEnd':900},"
                                 "'extras':{'T1':{'note':'n','attachments':[{'kind':'file'},"
                                 "{'id':'A2','kind':'file','location':'/x'}]},'T2':{'note':'m'}}}")
                  .toObject();

        const auto strict = decodeStrict(document);
        const auto lossy = decodeLossy(document);

        QVERIFY(!strict);
        QVERIFY(lossy);
        // Only the bad field falls back to its default; workEnd beside it keeps 900.
        QCOMPARE(lossy.value->settings.workStart, DaySettings().workStart);
        QCOMPARE(lossy.value->settings.workEnd, 900);
        // The settings object is present but does not mention onboardingDone. The reader takes it
        // as done in this case too.
        QVERIFY(lossy.value->settings.onboardingDone);
        QCOMPARE(lossy.value->extras.keys(), (QStringList { u"T1"_s, u"T2"_s }));
        // The attachment without an id is dropped alone. T1 keeps its other attachment, and T2 is
        // untouched.
        QCOMPARE(lossy.value->extras.value(u"T1"_s).attachments.size(), 1);
        QCOMPARE(lossy.value->extras.value(u"T1"_s).attachments.first().id, u"A2"_s);
    }

    void shouldReportTheFirstBadKeyInFieldOrder()
    {
        // Both keys are bad. A QJsonObject sorts its keys, so going through the object would meet
        // goals first; a message about settings shows that the decoder follows its own field
        // order.
        const QJsonObject document
            = with(with(fullDocument(), u"goals"_s, QJsonValue(1)), u"settings"_s, QJsonValue(u"x"_s));

        const auto strict = decodeStrict(document);

        QVERIFY(strict.error.message.startsWith(u"settings:"_s));
    }

    void shouldDropOnlyBadListElementsLossily_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("list");
        // Number of elements the lossy mode keeps. The strict mode must fail for every row.
        QTest::addColumn<int>("kept");
        QTest::newRow("a routine without its window")
            << u"routines"_s
            << QByteArray("[{'id':'a','title':'A','category':'body','duration':60,'windowStart':1,'windowEnd':2},"
                          "{'id':'b','title':'B','category':'body','duration':60,'windowStart':1},"
                          "{'id':'c','title':'C','category':'body','duration':60,'windowStart':1,'windowEnd':2}]")
            << 2;
        // The source is required, so the only task is dropped and an empty list remains.
        QTest::newRow("an open task without a source")
            << u"openTasks"_s << QByteArray("[{'id':'T1','title':'x','category':'focus','estimate':60}]") << 0;
        // '9:00' has no date and cannot be read as a point in time, so E1 goes and E2 stays.
        QTest::newRow("a fixed event with a bad start")
            << u"fixedEvents"_s
            << QByteArray("[{'id':'E1','title':'x','category':'focus','start':'9:00','duration':60,'source':'google'},"
                          "{'id':'E2','title':'y','category':'focus','start':'2025-03-04T09:00:00Z','duration':60,"
                          "'source':'google'}]")
            << 1;
        QTest::newRow("a reminder that is no object") << u"reminders"_s << QByteArray("[null,7]") << 0;
        QTest::newRow("a goal without a title")
            << u"goals"_s << QByteArray("[{'id':'G1'},{'id':'G2','title':'t'}]") << 1;
        // An object in place of the list is not taken as a single goal, though it would be a good
        // one. The result is an empty list.
        QTest::newRow("goals that are no list") << u"goals"_s << QByteArray("{'id':'G1','title':'t'}") << 0;
    }
    void shouldDropOnlyBadListElementsLossily()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, list);
        QFETCH(int, kept);
        // The text is wrapped in brackets and the first element taken out again, so arrays and
        // objects can be given in the same column.
        const QJsonObject document = with(fullDocument(), key, JsonFixture::parse("[" + list + "]").toArray().first());

        const auto strict = decodeStrict(document);
        const auto lossy = decodeLossy(document);

        QVERIFY(!strict);
        QVERIFY(lossy);
        const StoredState &state = *lossy.value;
        // Maps the key of a row to the size of its list. A key that is not entered here would give
        // 0, so a row for another list needs its own entry.
        const QHash<QString, qsizetype> sizes { { u"routines"_s, state.routines.size() },
            { u"openTasks"_s, state.openTasks.size() }, { u"fixedEvents"_s, state.fixedEvents.size() },
            { u"reminders"_s, state.reminders.size() }, { u"goals"_s, state.goals.size() } };
        QCOMPARE(sizes.value(key), kept);
        // the other keys are read as usual
        QCOMPARE(state.blockPurposes, decodeStrict(fullDocument()).value->blockPurposes);
    }

    void shouldRefuseADocumentThatIsNoObject_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::newRow("array") << QJsonValue(QJsonArray {});
        QTest::newRow("text") << QJsonValue(u"state"_s);
        // A null in place of the whole document is refused in both modes, whereas a null under a
        // key just counts as missing.
        QTest::newRow("null") << QJsonValue();
    }
    void shouldRefuseADocumentThatIsNoObject()
    {
        QFETCH(QJsonValue, json);

        QVERIFY(!decodeStrict(json));
        QVERIFY(!decodeLossy(json));
    }

    // Older documents hold a plain list of keys under dismissedSourceKeys, which the decoder turns
    // into the dismissals map. The list is used only if the document has no dismissals key at all.
    void shouldMigrateTheLegacyStruckKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("dismissed");
        QTest::addColumn<bool>("strictOk");
        QTest::newRow("one key twice, another once")
            << QByteArray("{'dismissedSourceKeys':['yarvo:1','yarvo:2','yarvo:1']}")
            << QStringList { u"yarvo:1"_s, u"yarvo:2"_s } << true;
        // An empty map is a valid state and must not bring yarvo:1 back from the old list.
        QTest::newRow("empty dismissals win")
            << QByteArray("{'dismissals':{},'dismissedSourceKeys':['yarvo:1']}") << QStringList {} << true;
        // Unlike elsewhere, null does not count as missing here: the key being there is enough to
        // keep the old list out.
        QTest::newRow("null dismissals count as present")
            << QByteArray("{'dismissals':null,'dismissedSourceKeys':['yarvo:1']}") << QStringList {} << true;
        QTest::newRow("null legacy list") << QByteArray("{'dismissedSourceKeys':null}") << QStringList {} << true;
        // The lossy mode keeps the readable yarvo:1 and drops the 5, unlike completableSourceKeys,
        // where one number empties the whole set.
        QTest::newRow("legacy list with a number")
            << QByteArray("{'dismissedSourceKeys':['yarvo:1',5]}") << QStringList { u"yarvo:1"_s } << false;
        QTest::newRow("legacy key that is no list")
            << QByteArray("{'dismissedSourceKeys':'yarvo:1'}") << QStringList {} << false;
        // The 7 would be an error on its own. Beside dismissals it is not looked at, so even the
        // strict decode succeeds.
        QTest::newRow("bad legacy list beside dismissals is never read")
            << QByteArray("{'dismissals':{},'dismissedSourceKeys':7}") << QStringList {} << true;
    }
    void shouldMigrateTheLegacyStruckKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, dismissed);
        QFETCH(bool, strictOk);
        // The old list has neither a due nor a time, so a migrated dismissal has no due and
        // carries the time of decoding.
        QMap<QString, Dismissal> expected;
        for (const QString &key : dismissed)
            expected.insert(key, Dismissal { std::nullopt, decodedAt });

        const auto strict = decodeStrict(JsonFixture::parse(json));
        const auto lossy = decodeLossy(JsonFixture::parse(json));

        QCOMPARE(bool(strict), strictOk);
        if (strictOk)
            QCOMPARE(strict.value->dismissals, expected);
        QVERIFY(lossy);
        QCOMPARE(lossy.value->dismissals, expected);
    }

    void shouldNeverWriteTheLegacyKey()
    {
        const StoredState migrated = *decodeStrict(JsonFixture::parse("{'dismissedSourceKeys':['yarvo:1']}")).value;

        const QJsonObject written = migrated.toJson().toObject();

        QVERIFY(!written.contains("dismissedSourceKeys"_L1));
        // The 07:30 of decodedAt appears as the time, and the absent due leaves no key rather than
        // a null.
        QCOMPARE(JsonFixture::text(written.value("dismissals"_L1)),
            JsonFixture::text(JsonFixture::parse("{'yarvo:1':{'at':'2025-03-04T07:30:00Z'}}")));
    }

    // A dismissal is read by the same rules in both modes: an absent or null due is fine, a bad
    // due or a missing time fails it.
    void shouldDecodeDismissalsWithoutFallbacks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("due and at") << QByteArray("{'due':'2025-03-10T00:00:00Z','at':'2025-03-01T12:00:00Z'}") << true;
        QTest::newRow("without due") << QByteArray("{'at':'2025-03-01T12:00:00Z'}") << true;
        QTest::newRow("null due") << QByteArray("{'due':null,'at':'2025-03-01T12:00:00Z'}") << true;
        QTest::newRow("without at") << QByteArray("{'due':'2025-03-10T00:00:00Z'}") << false;
        // Fails in the lossy mode as well, instead of being read as a dismissal without a due.
        QTest::newRow("bad due") << QByteArray("{'due':'Monday','at':'2025-03-01T12:00:00Z'}") << false;
        QTest::newRow("bad at") << QByteArray("{'at':1740830400}") << false;
    }
    void shouldDecodeDismissalsWithoutFallbacks()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);

        // in both modes
        for (const bool lossy : { false, true }) {
            // Made anew in each pass, so the mode of one pass ends before the next begins.
            const Json::LossyScope scope(lossy);
            const auto decoded = Json::decode<Dismissal>(JsonFixture::parse(json));

            QCOMPARE(bool(decoded), ok);
            // What can be read must also survive being written and read again in the same mode.
            if (ok)
                QCOMPARE(*Json::decode<Dismissal>(decoded.value->toJson()).value, *decoded.value);
        }
    }

    void shouldMakeOneLegacyDismissalPerKey()
    {
        // Calls the migration step directly, without a document around it. The repeated 'a' must
        // not make a second entry.
        const auto dismissals = StoredState::legacyDismissals({ u"a"_s, u"b"_s, u"a"_s }, decodedAt);

        QCOMPARE(dismissals.keys(), (QStringList { u"a"_s, u"b"_s }));
        QCOMPARE(dismissals.value(u"a"_s), (Dismissal { std::nullopt, decodedAt }));
    }

    void shouldReportWhatCannotBeWritten()
    {
        StoredState state;
        PlanItem item;
        item.id = u"x"_s;
        item.start = decodedAt;
        // JSON has no number for NaN, so encode has to report a failure instead of giving back a
        // document that lacks the duration.
        item.duration = std::numeric_limits<double>::quiet_NaN();
        state.plan.items.append(item);

        QVERIFY(!state.encode());
        // The counterpart: a state without such a value can be encoded.
        QVERIFY(StoredState().encode());
    }

    // What the state file's writer writes, its reader reads: every decode of a saved document
    // succeeds, values in range come back unchanged, points in time beyond it as the nearest
    // storable one, and steps as the reader's floor of zero.
    void shouldReadBackEveryRecordWrittenWithValuesAtAndBeyondTheEdges_data()
    {
        QTest::addColumn<Fill>("written");
        // What the reader must give back for the written fill. It differs from it only where a
        // value is brought back into range.
        QTest::addColumn<Fill>("read");
        const QDateTime ordinary = utc(QDate(2025, 3, 1), QTime(8, 30));
        const QDateTime first = Json::firstStorableInstant();
        const QDateTime last = Json::lastStorableInstant();
        const int intMax = std::numeric_limits<int>::max();
        const int intMin = std::numeric_limits<int>::min();
        const qint64 countMax = std::numeric_limits<qint64>::max();
        const QString word = u"Steuer"_s;

        // Qt has no year 0: the year before 1 is -1.
        QTest::newRow("year 0") << Fill { utc(QDate(-1, 12, 31), QTime(12, 0)), 0, 0, word }
                                << Fill { first, 0, 0, word };
        // The two ends of the storable range belong to it, so they must come back unchanged, here
        // and in the next row.
        QTest::newRow("year 1") << Fill { first, 1, 1, word } << Fill { first, 1, 1, word };
        QTest::newRow("year 9999") << Fill { last, 1439, 9999, word } << Fill { last, 1439, 9999, word };
        // Only the instant is moved, back to the last storable one. The minutes stay at 1440, one
        // more than the last minute of a day, because the reader does not limit them.
        QTest::newRow("year 10000") << Fill { utc(QDate(10000, 3, 1), QTime(12, 0)), 1440, 10000, word }
                                    << Fill { last, 1440, 10000, word };
        // Minutes of -1 are kept, which also makes the durations -60 seconds. The steps are raised
        // from -1 to 0.
        QTest::newRow("negative minutes and counts")
            << Fill { ordinary, -1, -1, word } << Fill { ordinary, -1, 0, word };
        QTest::newRow("smallest 32-bit minutes")
            << Fill { ordinary, intMin, 0, word } << Fill { ordinary, intMin, 0, word };
        // The minutes stop at 2147483647, the largest 32-bit int, while the count is one higher
        // and would not fit into one.
        QTest::newRow("2^31 minutes and counts")
            << Fill { ordinary, intMax, qint64(1) << 31, word } << Fill { ordinary, intMax, qint64(1) << 31, word };
        // A double has 53 bits of precision and would round this count, so it comes back unchanged
        // only if it is written and read as an integer throughout.
        QTest::newRow("largest counts") << Fill { ordinary, intMax, countMax, word }
                                        << Fill { ordinary, intMax, countMax, word };
        // Ids, days and map keys are empty too, and the strict decode must still accept them. The
        // null QString equals the empty text that is read back.
        QTest::newRow("empty texts") << Fill { ordinary, 30, 3, QString() } << Fill { ordinary, 30, 3, QString() };
        QTest::newRow("100,000 characters")
            << Fill { ordinary, 30, 3, longText() } << Fill { ordinary, 30, 3, longText() };
    }

    void shouldReadBackEveryRecordWrittenWithValuesAtAndBeyondTheEdges()
    {
        QFETCH(Fill, written);
        QFETCH(Fill, read);

        // The writer and reader of the state file: pretty JSON text, then a strict decode.
        const auto encoded = everyRecord(written).encode();
        QVERIFY(encoded);
        QJsonParseError error;
        // Parsed from real text, so the escapes in the long text and the digits of the large
        // numbers are tested as they would stand in a file.
        const QJsonDocument file = QJsonDocument::fromJson(JsonText::pretty(encoded.value), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const auto decoded = decodeStrict(file.object());

        QVERIFY2(decoded, qPrintable(decoded.error.message));
        // The expected state is built by the same function from the other fill, so a field added
        // to everyRecord is checked here without further work.
        QVERIFY(*decoded.value == everyRecord(read));
    }

    void shouldCompareEveryField()
    {
        const StoredState full = *decodeStrict(fullDocument()).value;
        StoredState changed = full;
        // One more entry in a single map must be enough to make the states unequal.
        changed.praised.insert(u"sport:2025-W10"_s, decodedAt);

        QVERIFY(changed != full);
        // Two separate decodes of the same document are equal, so the comparison goes by content.
        QVERIFY(full == *decodeStrict(fullDocument()).value);
    }
};

} // namespace tst_storedstate

QTEST_GUILESS_MAIN(tst_storedstate::TestStoredState)
#include "tst_storedstate.moc"
