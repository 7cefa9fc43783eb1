/*
 * Checks the notes and attachments kept with an item: reading them from JSON, writing them back,
 * and making a link attachment from typed text. Decoding is tried strictly and then lossily, and
 * the lossy scope must open second because it stays active until the function returns. An
 * attachment without an id is given a new random one, so expected values leave the id empty and a
 * helper checks and blanks the decoded one before comparing.
 */
#include "JsonFixture.h"
#include "model/ItemExtras.h"

#include <QTest>
#include <QTimeZone>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace tst_itemextras {

namespace {

// Given in UTC to match the 09:15:00Z in the JSON texts whatever the time zone of the machine.
const QDateTime addedAt(QDate(2025, 3, 4), QTime(9, 15), QTimeZone::utc());

// Only the id varies, so lists can hold attachments that are told apart by nothing else.
Attachment link(const QString &id = u"A1"_s)
{
    return Attachment { id, Attachment::Kind::Link, u"example.org"_s, u"https://example.org/x"_s, addedAt };
}

// A fresh id is an upper-case UUID text; it is checked and then blanked so the rest compares.
Attachment withoutFreshID(Attachment decoded, const Attachment &expected)
{
    // A non-empty expected id means that the text supplied one; it is then compared as it stands.
    if (expected.id.isEmpty()) {
        // QUuid::fromString also accepts lower case and braces, so both are ruled out separately.
        // A bad id is only warned about here but stays in place, and the caller's comparison with
        // the empty id then fails.
        if (QUuid::fromString(decoded.id).isNull() || decoded.id != decoded.id.toUpper() || decoded.id.startsWith(u'{'))
            qWarning("not a fresh id: %s", qPrintable(decoded.id));
        else
            decoded.id.clear();
    }
    return decoded;
}

} // namespace

class TestItemExtras : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeAttachmentsByTheirRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<bool>("lossyOk");
        QTest::addColumn<Attachment>("lossy");

        const QByteArray full = "{'id':'A1','kind':'link','name':'example.org','location':'https://example.org/x',"
                                "'addedAt':'2025-03-04T09:15:00Z'}";
        QTest::newRow("every key") << full << true << true << link();

        // An empty expected id stands for a fresh one.
        const Attachment bare { QString(), Attachment::Kind::Image, QString(), u"/a/b.png"_s, distantPast() };
        // Kind and location are the only required keys. The name defaults to empty and the added
        // time to the distant past, which marks it as not known.
        QTest::newRow("only kind and location")
            << QByteArray("{'kind':'image','location':'/a/b.png'}") << true << true << bare;
        QTest::newRow("nulls are defaults")
            << QByteArray("{'id':null,'kind':'image','name':null,'location':'/a/b.png','addedAt':null}") << true << true
            << bare;
        // A wrong type in an optional field fails strict decoding; lossy decoding treats the field
        // as absent, so this attachment gets a fresh id.
        QTest::newRow("id not text") << QByteArray("{'id':4,'kind':'image','location':'/a/b.png'}") << false << true
                                     << bare;
        QTest::newRow("name not text") << QByteArray("{'name':[],'kind':'image','location':'/a/b.png'}") << false
                                       << true << bare;
        QTest::newRow("added at no time")
            << QByteArray("{'addedAt':'now','kind':'image','location':'/a/b.png'}") << false << true << bare;

        // A missing or unusable kind or location leaves no attachment in either mode. The empty
        // Attachment fills the column and is not compared.
        QTest::newRow("no kind") << QByteArray("{'id':'A1','location':'/a/b.png'}") << false << false << Attachment();
        QTest::newRow("null kind") << QByteArray("{'kind':null,'location':'/a/b.png'}") << false << false
                                   << Attachment();
        QTest::newRow("unknown kind") << QByteArray("{'kind':'video','location':'/a/b.mp4'}") << false << false
                                      << Attachment();
        QTest::newRow("no location") << QByteArray("{'id':'A1','kind':'file'}") << false << false << Attachment();
    }
    void shouldDecodeAttachmentsByTheirRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(bool, lossyOk);
        QFETCH(Attachment, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<Attachment>(value);
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<Attachment>(value);

        QCOMPARE(bool(strict), strictOk);
        // The fresh id differs between the two decodes, so each result is blanked on its own.
        if (strictOk)
            QCOMPARE(withoutFreshID(*strict.value, lossy), lossy);
        QCOMPARE(bool(salvaged), lossyOk);
        if (lossyOk)
            QCOMPARE(withoutFreshID(*salvaged.value, lossy), lossy);
    }

    void shouldGiveEachAttachmentWithoutIDItsOwn()
    {
        // Both entries are identical, so the ids can differ only if one is made for each entry and
        // not once for the list or from its contents.
        const QJsonValue list = JsonFixture::parse("{'attachments':[{'kind':'file','location':'/a'},"
                                                   "{'kind':'file','location':'/a'}]}");

        const auto extras = Json::decode<ItemExtras>(list);

        QVERIFY(extras);
        QCOMPARE(extras.value->attachments.size(), 2);
        QVERIFY(extras.value->attachments[0].id != extras.value->attachments[1].id);
    }

    void shouldDecodeExtrasByTheirRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<ItemExtras>("lossy");

        const QByteArray a1 = "{'id':'A1','kind':'link','name':'example.org','location':'https://example.org/x',"
                              "'addedAt':'2025-03-04T09:15:00Z'}";
        // A1 occurs only as the id in this text, so the replacement changes nothing else.
        const QByteArray a2 = QByteArray(a1).replace("A1", "A2");

        QTest::newRow("empty object") << QByteArray("{}") << true << ItemExtras();
        QTest::newRow("nulls") << QByteArray("{'attachments':null,'note':null,'updatedAt':null}") << true
                               << ItemExtras();
        QTest::newRow("note and a date") << QByteArray(
            "{'note':'bring the key','updatedAt':'2025-03-04T09:15:00Z','attachments':[]}")
                                         << true << ItemExtras { {}, u"bring the key"_s, addedAt };
        // Without updatedAt the time is the distant past, the same default that a bad value gets
        // in the last row.
        QTest::newRow("two attachments in order") << "{'attachments':[" + a1 + "," + a2 + "]}" << true
                                                  << ItemExtras { { link(), link(u"A2"_s) }, {}, distantPast() };
        // One unusable entry fails the whole strict decode. Lossy decoding skips it and keeps A1
        // and A2 in their order.
        QTest::newRow("an attachment without location among good ones") << "{'attachments':[" + a1 + ",{'kind':'file'},"
                + a2 + "]}" << false << ItemExtras { { link(), link(u"A2"_s) }, {}, distantPast() };
        // A value that is no list gives an empty one, and the note beside it survives.
        QTest::newRow("attachments not a list")
            << QByteArray("{'attachments':{},'note':'n'}") << false << ItemExtras { {}, u"n"_s, distantPast() };
        QTest::newRow("note not text") << QByteArray("{'note':true}") << false << ItemExtras();
        QTest::newRow("updated at no time") << QByteArray("{'updatedAt':12}") << false << ItemExtras();
    }
    void shouldDecodeExtrasByTheirRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(ItemExtras, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<ItemExtras>(value);
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<ItemExtras>(value);

        QCOMPARE(bool(strict), strictOk);
        if (strictOk)
            QCOMPARE(*strict.value, lossy);
        // Extras have no required key, so lossy decoding has to succeed in every row.
        QVERIFY(salvaged);
        QCOMPARE(*salvaged.value, lossy);
    }

    void shouldWriteNoteOnlyWhenThereIsOne()
    {
        const ItemExtras bare { { link() }, {}, addedAt };

        const QJsonObject written = bare.toJson().toObject();

        // The missing note is left out, not written as null. The keys come back sorted from
        // QJsonObject.
        QCOMPARE(written.keys(), (QStringList { u"attachments"_s, u"updatedAt"_s }));
        QCOMPARE(JsonFixture::text(written.value("attachments"_L1)),
            JsonFixture::text(JsonFixture::parse("[{'addedAt':'2025-03-04T09:15:00Z','id':'A1','kind':'link',"
                                                 "'location':'https://example.org/x','name':'example.org'}]")));
    }

    void shouldRoundTripExtrasWithEveryKindAndTheDistantPast()
    {
        const ItemExtras extras {
            { Attachment { u"A1"_s, Attachment::Kind::File, u"plan.pdf"_s, u"/home/u/plan.pdf"_s, distantPast() },
                link(u"A2"_s), Attachment { u"A3"_s, Attachment::Kind::Image, u"shot.png"_s, u"/d/x.png"_s, addedAt } },
            u"note"_s, distantPast()
        };

        const QJsonValue written = extras.toJson();
        const auto decoded = Json::decode<ItemExtras>(written);

        // Pins the text for the distant past. Year 1 has to be written with four digits and a Z
        // and then read back as the same moment.
        QCOMPARE(written.toObject().value("updatedAt"_L1).toString(), u"0001-01-01T00:00:00Z"_s);
        QVERIFY(decoded);
        QCOMPARE(*decoded.value, extras);
    }

    void shouldMakeLinkAttachmentsOnlyFromWebAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name"); // empty: no attachment
        QTest::addColumn<QString>("location");
        QTest::newRow("plain https") << u"https://example.org/a?b=1"_s << QString() << u"example.org"_s
                                     << u"https://example.org/a?b=1"_s;
        // The address and the title are both trimmed, and the host is put in lower case:
        // Example.org becomes example.org.
        QTest::newRow("trimmed, with title")
            << u"  http://Example.org/x\n"_s << u" Plan \n"_s << u"Plan"_s << u"http://example.org/x"_s;
        // A title of nothing but blanks counts as none, so the host serves as the name.
        QTest::newRow("blank title gives host")
            << u"https://example.org"_s << u"  "_s << u"example.org"_s << u"https://example.org"_s;
        QTest::newRow("other scheme") << u"ftp://example.org/f"_s << QString() << QString() << QString();
        QTest::newRow("file path") << u"/home/me/notes.txt"_s << QString() << QString() << QString();
        // The scheme is right, but the third slash already starts the path, so there is no host to
        // name or reach.
        QTest::newRow("no host") << u"https:///path"_s << QString() << QString() << QString();
        QTest::newRow("not an address") << u"call Anna"_s << QString() << QString() << QString();
    }

    void shouldMakeLinkAttachmentsOnlyFromWebAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, location);
        // A null QString stands for no title, while the two-blank title is not null and is passed
        // on, so both ways of lacking a title are covered. The fixed id makes the whole attachment
        // comparable.
        const auto made
            = Attachment::link(text, title.isNull() ? std::nullopt : std::optional<QString>(title), addedAt, u"ID"_s);
        QCOMPARE(made.has_value(), !name.isEmpty());
        // Where no attachment is expected there is nothing to dereference, so the test ends before
        // the comparison.
        if (!made)
            return;
        QCOMPARE(*made, (Attachment { u"ID"_s, Attachment::Kind::Link, name, location, addedAt }));
    }
};

} // namespace tst_itemextras

// No window is needed, so the test runs with QCoreApplication alone. The moc include has to follow
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_itemextras::TestItemExtras)
#include "tst_itemextras.moc"
