/*
 * Checks how plan items, with their nested actions and details, are read from JSON, written back,
 * compared and hashed, and how details are built from raw texts. A minimal JSON object and a
 * matching record serve as the base for the decoding rows, which alter one key at a time; a record
 * with many more fields set serves the round trips and comparisons. Strict decoding must refuse
 * each faulty value, whereas lossy decoding repairs optional parts, down to single list elements
 * and nested fields, and drops the item when a required key is unusable. Tables in the "_data"
 * slots feed the slot of the same name, which reads the columns by name and type.
 */
#include "RecordFixture.h"
#include "model/PlanItem.h"

#include <QSet>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_planitem {

using namespace RecordFixture;

namespace {

// The parse result is dereferenced unchecked, so the literals passed in must be valid instants.
// They end in "Z", since a start with an offset such as "+01:00" is refused by decoding.
QDateTime at(const char *utc)
{
    return *Json::parseInstant(QString::fromLatin1(utc));
}

QJsonObject minimalItem()
{
    return parse("{'id':'b','title':'Call Anna','category':'sales','start':'2025-03-01T09:00:00Z',"
                 "'duration':1800,'source':'appleCalendar'}")
        .toObject();
}

// Mirrors the six keys of the minimal JSON and leaves the rest at the defaults of PlanItem, which
// makes it the expected result wherever an optional key is absent or was discarded.
PlanItem minimalRecord()
{
    PlanItem item;
    item.id = u"b"_s;
    item.title = u"Call Anna"_s;
    item.category = Category::Sales;
    item.start = at("2025-03-01T09:00:00Z");
    item.duration = 1800;
    item.source = ItemSource::AppleCalendar;
    return item;
}

// Works on its own copy, so one base record can serve a whole table of expectations.
PlanItem changed(PlanItem item, const std::function<void(PlanItem &)> &change)
{
    change(item);
    return item;
}

// Gives the optional fields of the item a value and moves the flags, the status and the counter
// away from their defaults, so that a field lost in writing or reading makes a round trip fail.
PlanItem fullRecord()
{
    PlanItem item = minimalRecord();
    item.isFixed = true;
    item.isMustDo = true;
    item.firstStep = u"Open the offer"_s;
    item.sourceKeys = { u"appleCalendar:E1"_s, u"yarvo:task:7"_s };
    item.status = ItemStatus::Skipped;
    item.postponeCount = 2;
    item.action = ItemAction::linkedInList(u"/home/me/contacts.md"_s);
    item.notes = u"Agenda"_s;
    item.details
        = ItemDetails { u"Work"_s, u"Room 4"_s, std::nullopt, u"https://example.com"_s, at("2025-03-02T17:00:00Z") };
    return item;
}

} // namespace

class TestPlanItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeMinimalItemWithDefaultsAndWriteThemBack()
    {
        // given an item with only its required keys
        const QJsonObject json = minimalItem();

        // when it is decoded and encoded again
        const auto item = strict<PlanItem>(json);
        QVERIFY(item);
        const QJsonObject written = item->toJson().toObject();

        // then the defaults are filled in and written explicitly, the absent optionals left out
        QCOMPARE(*item, minimalRecord());
        QCOMPARE(written.value(u"isFixed"_s), QJsonValue(false));
        QCOMPARE(written.value(u"isMustDo"_s), QJsonValue(false));
        QCOMPARE(written.value(u"sourceKeys"_s), QJsonValue(QJsonArray()));
        QCOMPARE(written.value(u"status"_s), QJsonValue(u"open"_s));
        QCOMPARE(written.value(u"postponeCount"_s), QJsonValue(0));
        for (const QString &key : { u"firstStep"_s, u"action"_s, u"notes"_s, u"details"_s })
            QVERIFY2(!written.contains(key), qPrintable(key));
        // Six keys from the input and the five defaults above make 11. A newly added field that is
        // always written has to raise this number.
        QCOMPARE(written.size(), 11);
    }

    void shouldDecodeByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        // What the lossy mode makes of the item; absent when the item is dropped from its list.
        QTest::addColumn<std::optional<PlanItem>>("lossyItem");

        const QJsonObject base = minimalItem();
        const PlanItem record = minimalRecord();
        const std::optional<PlanItem> dropped;

        QTest::newRow("isFixed null") << with(base, u"isFixed"_s, QJsonValue::Null) << true << std::optional(record);
        // Neither a text nor the number 1 is turned into a bool. Lossy decoding falls back to
        // false instead of reading them as true.
        QTest::newRow("isFixed holds a text") << with(base, u"isFixed"_s, u"yes"_s) << false << std::optional(record);
        QTest::newRow("isFixed as a number") << with(base, u"isFixed"_s, 1) << false << std::optional(record);
        QTest::newRow("status no status") << with(base, u"status"_s, u"later"_s) << false << std::optional(record);
        QTest::newRow("status done") << with(base, u"status"_s, u"done"_s) << true
                                     << std::optional(changed(record, [](auto &i) { i.status = ItemStatus::Done; }));
        // The counter needs a whole number: 1.5 is neither rounded nor cut to 1, so the lossy
        // result has the default 0.
        QTest::newRow("postponeCount with a fraction")
            << with(base, u"postponeCount"_s, 1.5) << false << std::optional(record);
        // Extra keys do no harm even in strict mode, so data with additional fields stays
        // readable.
        QTest::newRow("unknown key ignored") << with(base, u"colour"_s, u"red"_s) << true << std::optional(record);
        // From here on required keys are missing or wrong. They have no default to fall back to,
        // so lossy decoding drops the item as well.
        QTest::newRow("without title") << without(base, u"title"_s) << false << dropped;
        QTest::newRow("without source") << without(base, u"source"_s) << false << dropped;
        QTest::newRow("id null") << with(base, u"id"_s, QJsonValue::Null) << false << dropped;
        QTest::newRow("unknown category") << with(base, u"category"_s, u"Focus"_s) << false << dropped;
        QTest::newRow("start is no point in time") << with(base, u"start"_s, u"9:00"_s) << false << dropped;
        // 10:00+01:00 is the same instant as the 09:00Z of the base item, yet it is refused: the
        // written form counts, not just the moment it denotes.
        QTest::newRow("start with an offset")
            << with(base, u"start"_s, u"2025-03-01T10:00:00+01:00"_s) << false << dropped;
        QTest::newRow("duration as text") << with(base, u"duration"_s, u"1800"_s) << false << dropped;
        // Unlike the counter above, a duration may have a fraction, and 1800.5 seconds are kept
        // exactly.
        QTest::newRow("fractional duration") << with(base, u"duration"_s, 1800.5) << true
                                             << std::optional(changed(record, [](auto &i) { i.duration = 1800.5; }));
        // A value that is no list at all gives an empty list in lossy mode; the text is not
        // wrapped as a single element. In the next row the list itself is fine, so only the number
        // inside it is left out.
        QTest::newRow("sourceKeys holds a text")
            << with(base, u"sourceKeys"_s, u"a:1"_s) << false << std::optional(record);
        QTest::newRow("sourceKeys with a number between texts") << with(base, u"sourceKeys"_s, parse("['a:1',3,'b:2']"))
                                                                << false << std::optional(changed(record, [](auto &i) {
                                                                       i.sourceKeys = { u"a:1"_s, u"b:2"_s };
                                                                   }));
        QTest::newRow("sourceKeys empty") << with(base, u"sourceKeys"_s, QJsonArray()) << true << std::optional(record);
        // An action must name exactly one case. Two known ones are ambiguous, and lossy decoding
        // leaves the action out rather than picking one.
        QTest::newRow("action with two cases")
            << with(base, u"action"_s, parse("{'url':{'_0':'x'},'linkedInList':{'path':'p'}}")) << false
            << std::optional(record);
        QTest::newRow("action without case")
            << with(base, u"action"_s, QJsonObject()) << false << std::optional(record);
        QTest::newRow("action url as a plain string")
            << with(base, u"action"_s, parse("{'url':'https://x'}")) << false << std::optional(record);
        // Keys that name no case are not counted, so "open" does not turn this into an action with
        // two cases.
        QTest::newRow("action url with a key of no case")
            << with(base, u"action"_s, parse("{'url':{'_0':'https://x'},'open':{}}")) << true
            << std::optional(changed(record, [](auto &i) { i.action = ItemAction::url(u"https://x"_s); }));
        QTest::newRow("action contact list without path")
            << with(base, u"action"_s, parse("{'linkedInList':{}}")) << false << std::optional(record);
        // Lossy decoding reaches into the nested object: the bad deadline is lost, but the
        // location beside it survives.
        QTest::newRow("details with a bad deadline")
            << with(base, u"details"_s, parse("{'location':'Room 4','deadline':'tomorrow'}")) << false
            << std::optional(changed(record, [](auto &i) {
                   i.details = ItemDetails { {}, u"Room 4"_s, {}, {}, {} };
               }));
        // An empty object yields details that are present with nothing in them, which is not the
        // same as an item without details.
        QTest::newRow("details empty") << with(base, u"details"_s, QJsonObject()) << true
                                       << std::optional(changed(record, [](auto &i) { i.details = ItemDetails {}; }));
        QTest::newRow("details not an object")
            << with(base, u"details"_s, u"Room 4"_s) << false << std::optional(record);
    }

    void shouldDecodeByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(std::optional<PlanItem>, lossyItem);

        const auto decoded = strict<PlanItem>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        // Valid input must not be read differently by the two modes, so a strict success is held
        // against the lossy expectation.
        if (strictOk)
            QCOMPARE(decoded, lossyItem);
        QCOMPARE(lossy<PlanItem>(json), lossyItem);
    }

    void shouldKeepOrderOfGoodItemsWhenOneIsDroppedInLossyMode()
    {
        const QJsonObject good = minimalItem();
        const QJsonArray list { with(good, u"id"_s, u"a"_s), without(good, u"title"_s), with(good, u"id"_s, u"c"_s) };

        // One bad element fails the whole list in strict mode, while the lossy call below loses
        // just that element and keeps the order of the others.
        QVERIFY(!strict<QList<PlanItem>>(list));
        const QList<PlanItem> items = lossyList<PlanItem>(list);

        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).id, u"a"_s);
        QCOMPARE(items.at(1).id, u"c"_s);
    }

    void shouldRoundTripEveryField()
    {
        const PlanItem item = fullRecord();
        QCOMPARE(roundTrip(item), item);
        PlanItem withUrlAction = item;
        // The link is kept as plain text and is not checked for being a valid address, so any
        // wording has to survive the round trip.
        withUrlAction.action = ItemAction::url(u"not even a link"_s);
        QCOMPARE(roundTrip(withUrlAction), withUrlAction);
    }

    void shouldCutFractionsOfSecondsWhenSaved()
    {
        PlanItem item = minimalRecord();
        // The time is 09:00:00.750 UTC. The saved form has whole seconds, and the expected
        // 09:00:00 shows that the fraction is cut, since rounding would give 09:00:01.
        item.start = QDateTime::fromMSecsSinceEpoch(1740819600750, QTimeZone::utc());
        const auto back = roundTrip(item);
        QVERIFY(back);
        QCOMPARE(back->start, QDateTime::fromMSecsSinceEpoch(1740819600000, QTimeZone::utc()));
    }

    void shouldRefuseToWriteNonFiniteDuration()
    {
        PlanItem item = minimalRecord();
        item.duration = std::numeric_limits<double>::infinity();
        // JSON has no notation for infinity, so encoding must report failure instead of writing a
        // value that could not be read back.
        QVERIFY(!Json::encode(item));
    }

    void shouldWriteActionsInTheirPayloadShape_data()
    {
        QTest::addColumn<ItemAction>("action");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("contact list") << ItemAction::linkedInList(u"/home/me/list.md"_s)
                                      << QByteArray("{'linkedInList':{'path':'/home/me/list.md'}}");
        // The space in the address must come out as it is, without percent encoding.
        QTest::newRow("link") << ItemAction::url(u"https://example.com/a b"_s)
                              << QByteArray("{'url':{'_0':'https://example.com/a b'}}");
    }

    void shouldWriteActionsInTheirPayloadShape()
    {
        QFETCH(ItemAction, action);
        QFETCH(QByteArray, json);
        QCOMPARE(action.toJson(), parse(json));
        // Decoding the expected text as well ties both directions to the same shape; a round trip
        // alone would not notice if both changed together.
        QCOMPARE(strict<ItemAction>(parse(json)), action);
    }

    void shouldReportPayloadErrorsByKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Json::DecodeError::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = Json::DecodeError::Kind;
        // The same message covers too many and too few cases, as the check is for exactly one
        // known key.
        const QString oneKey = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("two cases") << QByteArray("{'url':{'_0':'x'},'linkedInList':{'path':'p'}}") << Kind::TypeMismatch
                                   << oneKey;
        // "open" is no known case, so the number of keys found is zero and the error is the one
        // for two cases, not a missing key.
        QTest::newRow("no case") << QByteArray("{'open':{}}") << Kind::TypeMismatch << oneKey;
        // The case is recognised here and the fault lies one level deeper, so the error names the
        // payload key "_0" and has a kind of its own.
        QTest::newRow("payload key missing")
            << QByteArray("{'url':{'_1':'x'}}") << Kind::KeyMissing << u"No value associated with key \"_0\""_s;
    }

    void shouldReportPayloadErrorsByKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(Json::DecodeError::Kind, kind);
        QFETCH(QString, message);
        // Calls decode directly because the kind and the message of the error are what is being
        // checked.
        const auto decoded = Json::decode<ItemAction>(parse(json));
        QVERIFY(!decoded);
        QCOMPARE(decoded.error.kind, kind);
        QCOMPARE(decoded.error.message, message);
    }

    void shouldWriteOnlyPresentDetails()
    {
        const ItemDetails details { std::nullopt, u"Room 4"_s, std::nullopt, std::nullopt, at("2025-03-02T17:00:00Z") };
        // Absent fields are left out rather than written as null, and details without any content
        // give an empty object that strict decoding accepts again.
        QCOMPARE(details.toJson(), parse("{'location':'Room 4','deadline':'2025-03-02T17:00:00Z'}"));
        QCOMPARE(ItemDetails().toJson(), QJsonValue(QJsonObject()));
        QCOMPARE(strict<ItemDetails>(QJsonObject()), ItemDetails());
    }

    void shouldMakeDetailsFromCleanedTexts_data()
    {
        using Text = std::optional<QString>;
        QTest::addColumn<Text>("calendarName");
        QTest::addColumn<Text>("location");
        QTest::addColumn<Text>("notes");
        QTest::addColumn<Text>("url");
        QTest::addColumn<std::optional<QDateTime>>("deadline");
        QTest::addColumn<std::optional<ItemDetails>>("expected");
        const std::optional<QDateTime> noDeadline;
        const QDateTime due = at("2025-03-02T17:00:00Z");
        // One character more than the 300 that a location may have.
        const QString longPlace = QString(301, u'x');
        // "e" with a combining acute accent: two code units, one character.
        const QString accented = u"e\u0301"_s;

        // Texts of nothing but white space count as absent. With no deadline either, the result is
        // no details at all instead of an empty object.
        QTest::newRow("all blank or absent") << Text(u"  "_s) << Text() << Text(u"\n\t\n"_s) << Text(u""_s)
                                             << noDeadline << std::optional<ItemDetails>();
        // A deadline alone is enough to make details.
        QTest::newRow("only a deadline") << Text() << Text() << Text() << Text() << std::optional(due)
                                         << std::optional(ItemDetails { {}, {}, {}, {}, due });
        QTest::newRow("location of 301 characters")
            << Text() << Text(longPlace) << Text() << Text() << noDeadline
            << std::optional(ItemDetails { {}, QString(300, u'x'), {}, {}, {} });
        // Blank lines at the start and the line break at the end go, and so do the spaces around
        // "Work", but the break between the two lines of notes stays.
        QTest::newRow("notes beginning with a blank line")
            << Text(u" Work "_s) << Text() << Text(u"\n  \nAgenda\n- budget\n"_s) << Text(u"https://x.example"_s)
            << noDeadline
            << std::optional(ItemDetails { u"Work"_s, {}, u"Agenda\n- budget"_s, u"https://x.example"_s, {} });
        // 299 letters, the accented "e" and "b" make 301 characters in 302 code units. The cut
        // after 300 characters drops "b" and keeps the accent with its letter; a cut after 300
        // code units would tear the accent off.
        QTest::newRow("limit counts characters, not code units")
            << Text(QString(299, u'a') + accented + u"b"_s) << Text() << Text() << Text() << noDeadline
            << std::optional(ItemDetails { QString(299, u'a') + accented, {}, {}, {}, {} });
        // Notes have a limit of their own, 2000 characters, well above the 300 for the shorter
        // texts.
        QTest::newRow("notes cut at 2000") << Text() << Text() << Text(QString(2500, u'n')) << Text() << noDeadline
                                           << std::optional(ItemDetails { {}, {}, QString(2000, u'n'), {}, {} });
    }

    void shouldMakeDetailsFromCleanedTexts()
    {
        using Text = std::optional<QString>;
        QFETCH(Text, calendarName);
        QFETCH(Text, location);
        QFETCH(Text, notes);
        QFETCH(Text, url);
        QFETCH(std::optional<QDateTime>, deadline);
        QFETCH(std::optional<ItemDetails>, expected);
        QCOMPARE(ItemDetails::make(calendarName, location, notes, url, deadline), expected);
    }

    void shouldFillAbsentDetailsFromOther_data()
    {
        QTest::addColumn<ItemDetails>("own");
        QTest::addColumn<std::optional<ItemDetails>>("other");
        QTest::addColumn<ItemDetails>("expected");
        const QDateTime due = at("2025-03-02T17:00:00Z");
        const ItemDetails own { std::nullopt, u"Room 4"_s, std::nullopt, std::nullopt, std::nullopt };
        const ItemDetails other { u"Work"_s, u"Hall"_s, u"Bring slides"_s, std::nullopt, due };
        QTest::newRow("no other") << own << std::optional<ItemDetails>() << own;
        // The location "Room 4" wins over "Hall", while the calendar name, the notes and the
        // deadline are taken over. Neither side has a link, so it remains absent.
        QTest::newRow("present kept, absent taken")
            << own << std::optional(other)
            << ItemDetails { u"Work"_s, u"Room 4"_s, u"Bring slides"_s, std::nullopt, due };
        // Details that are present but empty have nothing to give, so the result equals the row
        // without any other details.
        QTest::newRow("other empty") << own << std::optional(ItemDetails()) << own;
    }

    void shouldFillAbsentDetailsFromOther()
    {
        QFETCH(ItemDetails, own);
        QFETCH(std::optional<ItemDetails>, other);
        QFETCH(ItemDetails, expected);
        QCOMPARE(own.filled(other), expected);
    }

    void shouldCompareAndHashByEveryField()
    {
        const PlanItem item = fullRecord();
        PlanItem other = item;
        QCOMPARE(qHash(other), qHash(item));
        other.details->notes = u""_s; // present but empty differs from absent
        QVERIFY(other != item);
        // Starts again from the full record, so that the action is the only difference in the
        // checks that follow.
        other = item;
        other.action = ItemAction::url(u"/home/me/contacts.md"_s); // same text, other case
        QVERIFY(other != item);
        // Both actions hold the same text, so their hashes can differ only if the case goes into
        // the hash too.
        QVERIFY(qHash(*other.action) != qHash(*item.action));
        // The first two records are built separately but are equal, so the set keeps one of them,
        // and with the minimal record it holds 2.
        const QSet<PlanItem> set { item, fullRecord(), minimalRecord() };
        QCOMPARE(set.size(), 2);
    }
};

} // namespace tst_planitem

// Runs without a GUI application. The generated include after it is needed because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_planitem::TestPlanItem)
#include "tst_planitem.moc"
