/*
 * Checks how a Reminder is read from and written to JSON. One table of JSON texts is decoded
 * twice, first strictly and then inside a Json::LossyScope, to show which errors a lossy read
 * forgives: a bad optional value falls back to its default, while a missing or bad required value
 * fails both ways. The other two tests look at the keys toJson writes and at a full round trip.
 * callMum supplies the reminder with defaults that the expected values are built from.
 */
#include "JsonFixture.h"
#include "model/Reminder.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_reminder {

namespace {

// Month and year are always March 2025; the callers choose just the day and the time.
QDateTime utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), QTimeZone::utc());
}

// Open, never repeating, due 4 March 2025 09:15 UTC: what a reminder with only the required keys reads as.
Reminder callMum()
{
    Reminder reminder;
    reminder.id = u"R1"_s;
    reminder.title = u"Call Mum"_s;
    reminder.due = utc(4, 9, 15);
    return reminder;
}

} // namespace

class TestReminder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeByTheRecordRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<bool>("lossyOk");
        QTest::addColumn<Reminder>("lossy");

        // The fixtures use single quotes to stay readable in C++. Plain JSON does not allow them,
        // so the text has to go through JsonFixture::parse.
        const QByteArray required = "'id':'R1','title':'Call Mum','due':'2025-03-04T09:15:00Z'";
        auto with = [&](const char *more) { return "{" + required + "," + more + "}"; };

        QTest::newRow("only required keys") << "{" + required + "}" << true << true << callMum();
        // A null optional key reads like an absent one, even in the strict pass; for the required
        // title further down null is an error.
        QTest::newRow("nulls are defaults")
            << with("'repeats':null,'everyMonths':null,'doneAt':null,'followUpID':null") << true << true << callMum();
        QTest::newRow("unknown keys ignored") << with("'colour':'red'") << true << true << callMum();

        Reminder monthly = callMum();
        monthly.repeats = ReminderRepeat::Monthly;
        monthly.everyMonths = 3;
        monthly.doneAt = utc(5, 8, 0);
        monthly.followUpID = u"R2"_s;
        QTest::newRow("every key") << with(
            "'repeats':'monthly','everyMonths':3,'doneAt':'2025-03-05T08:00:00Z','followUpID':'R2'")
                                   << true << true << monthly;

        // From here on one optional value is bad per row. The strict pass rejects the whole
        // reminder; the lossy pass drops that value and returns the same reminder as if the key
        // were absent.
        QTest::newRow("unknown repeat rule") << with("'repeats':'yearly'") << false << true << callMum();
        QTest::newRow("fractional months") << with("'everyMonths':1.5") << false << true << callMum();
        QTest::newRow("done at no time") << with("'doneAt':'yesterday'") << false << true << callMum();
        QTest::newRow("follow-up not text") << with("'followUpID':7") << false << true << callMum();

        // Without a usable id, title or due there is no default to fall back to, so the lossy pass
        // fails as well. The empty Reminder just fills the column and is not compared.
        QTest::newRow("no id") << QByteArray("{'title':'x','due':'2025-03-04T09:15:00Z'}") << false << false
                               << Reminder();
        QTest::newRow("null title") << QByteArray("{'id':'R1','title':null,'due':'2025-03-04T09:15:00Z'}") << false
                                    << false << Reminder();
        QTest::newRow("due without zone")
            << QByteArray("{'id':'R1','title':'x','due':'2025-03-04T09:15:00'}") << false << false << Reminder();
    }
    void shouldDecodeByTheRecordRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(bool, lossyOk);
        QFETCH(Reminder, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<Reminder>(value);
        // The scope acts on decodes made while it is alive, so the strict decode has to come
        // before it. It lasts to the end of the function.
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<Reminder>(value);

        QCOMPARE(bool(strict), strictOk);
        // The column "lossy" serves both passes: where strict decoding succeeds, both must give
        // the same value.
        if (strictOk)
            QCOMPARE(*strict.value, lossy);
        QCOMPARE(bool(salvaged), lossyOk);
        if (lossyOk)
            QCOMPARE(*salvaged.value, lossy);
    }

    void shouldWriteOptionalKeysOnlyWhenSet()
    {
        const QJsonObject open = callMum().toJson().toObject();

        // QJsonObject returns its keys sorted. doneAt and followUpID are left out when unset, but
        // repeats and everyMonths are written even at their defaults.
        QCOMPARE(open.keys(), (QStringList { u"due"_s, u"everyMonths"_s, u"id"_s, u"repeats"_s, u"title"_s }));
        QCOMPARE(open.value("due"_L1).toString(), u"2025-03-04T09:15:00Z"_s);
        QCOMPARE(open.value("repeats"_L1).toString(), u"never"_s);
        QCOMPARE(open.value("everyMonths"_L1).toInt(), 1);
    }

    void shouldRoundTripADoneRepeatingReminder()
    {
        Reminder reminder = callMum();
        reminder.repeats = ReminderRepeat::Weekly;
        // A count below one is stored and read back unchanged; neither writing nor strict reading
        // clamps it.
        reminder.everyMonths = -2;
        reminder.doneAt = utc(6, 23, 59);
        reminder.followUpID = u"R9"_s;

        const auto decoded = Json::decode<Reminder>(reminder.toJson());

        QVERIFY(decoded);
        QCOMPARE(*decoded.value, reminder);
    }
};

} // namespace tst_reminder

QTEST_GUILESS_MAIN(tst_reminder::TestReminder)
#include "tst_reminder.moc"
