/*
 * Checks the health record: its JSON form, the step from one state to the next when a daily answer
 * comes in, the shortened settings of a sick day, and which blocks count as physical. Days are
 * plain ISO date strings, so the tests pass in the current day and need no clock. The decoding
 * test reads strictly first and then under a lossy scope that lasts to the end of the function.
 * Most of the rules sit in the data tables, one case per row.
 */
#include "JsonFixture.h"
#include "RecordMetaTypes.h"
#include "model/HealthState.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_healthstate {

namespace {

// The optional parts default to unset. Passing {} for canWork leaves it open while still giving a
// recovery day.
HealthState state(HealthStatus status, std::optional<bool> canWork = {}, std::optional<QString> recoveredOn = {})
{
    return HealthState { std::move(status), canWork, std::move(recoveredOn) };
}

const QString monday = u"2025-03-03"_s;
const QString tuesday = u"2025-03-04"_s;
const QString friday = u"2025-03-07"_s;

} // namespace

class TestHealthState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeByTheRecordRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<HealthState>("lossy");

        const QString keyCount = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("empty object") << QByteArray("{}") << true << HealthState();
        QTest::newRow("nulls") << QByteArray("{'status':null,'canWork':null,'recoveredOn':null}") << true
                               << HealthState();
        // The payload of healthy has to be an object, but what is in it is ignored.
        QTest::newRow("healthy with stray contents")
            << QByteArray("{'status':{'healthy':{'x':1}},'recoveredOn':'2025-03-03'}") << true
            << state(HealthStatus::healthy(), {}, monday);
        QTest::newRow("sick and working")
            << QByteArray("{'status':{'sick':{'since':'2025-03-03','severity':'heavy'}},'canWork':true}") << true
            << state(HealthStatus::sick(monday, SickSeverity::Heavy), true);
        // Only known case names count towards the one that is required, so flu beside sick does
        // not make the status ambiguous.
        QTest::newRow("unknown member beside the case")
            << QByteArray("{'status':{'sick':{'since':'2025-03-03','severity':'light'},'flu':{}}}") << true
            << state(HealthStatus::sick(monday, SickSeverity::Light));

        // Two known cases fail strict decoding. Lossy decoding falls back to healthy for the
        // status alone, so canWork keeps its false.
        QTest::newRow("both cases") << QByteArray("{'status':{'healthy':{},'sick':{'since':'a','severity':'light'}},"
                                                  "'canWork':false}")
                                    << false << state(HealthStatus::healthy(), false);
        QTest::newRow("no case") << QByteArray("{'status':{}}") << false << HealthState();
        // A sick status is taken whole or not at all: without a valid severity the lossy result is
        // healthy, and the since day is lost with it.
        QTest::newRow("sick without severity")
            << QByteArray("{'status':{'sick':{'since':'2025-03-03'}}}") << false << HealthState();
        QTest::newRow("unknown severity")
            << QByteArray("{'status':{'sick':{'since':'2025-03-03','severity':'mild'}}}") << false << HealthState();
        QTest::newRow("healthy payload not an object")
            << QByteArray("{'status':{'healthy':true}}") << false << HealthState();
        // The number 1 is not accepted as true. The lossy result leaves canWork unset and still
        // keeps the recovery day next to it.
        QTest::newRow("can work as a number") << QByteArray("{'canWork':1,'recoveredOn':'2025-03-03'}") << false
                                              << state(HealthStatus::healthy(), {}, monday);
        QTest::newRow("recovered on not text") << QByteArray("{'recoveredOn':20250303}") << false << HealthState();
    }
    void shouldDecodeByTheRecordRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(HealthState, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<HealthState>(value);
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<HealthState>(value);

        QCOMPARE(bool(strict), strictOk);
        if (strictOk)
            QCOMPARE(*strict.value, lossy);
        // No row has a column for lossy failure, because every field has a default to fall back
        // on.
        QVERIFY(salvaged);
        QCOMPARE(*salvaged.value, lossy);
    }

    void shouldNameTheKeyCountWhenTheStatusIsAmbiguous()
    {
        const auto strict = Json::decode<HealthState>(JsonFixture::parse("{'status':{}}"));

        // Compares only the end of the message, which leaves room for a prefix such as the path of
        // the field.
        QVERIFY(strict.error.message.endsWith(u"Invalid number of keys found, expected one."_s));
    }

    void shouldWriteTheDocumentedForm_data()
    {
        QTest::addColumn<HealthState>("health");
        QTest::addColumn<QByteArray>("json");
        // The status is written even when it is the default, while unset canWork and recoveredOn
        // are left out rather than written as null.
        QTest::newRow("default") << HealthState() << QByteArray("{'status':{'healthy':{}}}");
        QTest::newRow("sick, not working, recovered before")
            << state(HealthStatus::sick(tuesday, SickSeverity::Light), false, monday)
            << QByteArray("{'canWork':false,'recoveredOn':'2025-03-03',"
                          "'status':{'sick':{'severity':'light','since':'2025-03-04'}}}");
    }
    void shouldWriteTheDocumentedForm()
    {
        QFETCH(HealthState, health);
        QFETCH(QByteArray, json);

        const QJsonValue written = health.toJson();

        // The expected text is parsed and printed again, so quotes and spacing cannot cause a
        // difference.
        QCOMPARE(JsonFixture::text(written), JsonFixture::text(JsonFixture::parse(json)));
        QCOMPARE(*Json::decode<HealthState>(written).value, health);
    }

    void shouldIgnoreTheUnusedPayloadOfHealthy()
    {
        // A healthy status still has the since and severity members. Equality must skip them, or
        // two healthy states could differ by leftovers from an earlier sickness.
        HealthStatus stray = HealthStatus::healthy();
        stray.since = monday;
        stray.severity = SickSeverity::Heavy;

        QCOMPARE(stray, HealthStatus::healthy());
        QVERIFY(HealthStatus::sick(monday, SickSeverity::Light) != HealthStatus::sick(monday, SickSeverity::Heavy));
        QVERIFY(HealthStatus::sick(monday, SickSeverity::Light) != HealthStatus::sick(tuesday, SickSeverity::Light));
    }

    void shouldAnswerWithTheNextState_data()
    {
        QTest::addColumn<HealthState>("before");
        QTest::addColumn<HealthAnswer>("answer");
        QTest::addColumn<std::optional<bool>>("canWork");
        QTest::addColumn<HealthState>("after");

        const HealthState healthy = HealthState();
        const HealthState recoveredEarlier = state(HealthStatus::healthy(), true, monday);
        const HealthState heavySinceMonday = state(HealthStatus::sick(monday, SickSeverity::Heavy), false);
        const std::optional<bool> none;

        // The answers are given on Tuesday. A sickness that starts now is dated Tuesday; one that
        // is already running keeps its Monday.
        QTest::newRow("sick on a healthy day") << healthy << HealthAnswer::Sick << std::optional(false)
                                               << state(HealthStatus::sick(tuesday, SickSeverity::Heavy), false);
        QTest::newRow("better keeps the first day") << heavySinceMonday << HealthAnswer::Better << std::optional(true)
                                                    << state(HealthStatus::sick(monday, SickSeverity::Light), true);
        // canWork is replaced by the answer, not merged: the earlier false becomes unset because
        // this answer gives none.
        QTest::newRow("unwell while sick keeps the first day")
            << heavySinceMonday << HealthAnswer::Unwell << none
            << state(HealthStatus::sick(monday, SickSeverity::Light));
        QTest::newRow("sick again keeps the first day") << state(HealthStatus::sick(monday, SickSeverity::Light), true,
            {}) << HealthAnswer::Sick << none << state(HealthStatus::sick(monday, SickSeverity::Heavy));
        // Falling ill removes the older recovery day, here Monday, as well as the earlier canWork.
        QTest::newRow("unwell on a healthy day clears recovery")
            << recoveredEarlier << HealthAnswer::Unwell << none
            << state(HealthStatus::sick(tuesday, SickSeverity::Light));
        // Being healthy again drops canWork even though the answer supplied true; only the
        // recovery day is recorded.
        QTest::newRow("recovered ends the sickness today")
            << heavySinceMonday << HealthAnswer::Recovered << std::optional(true)
            << state(HealthStatus::healthy(), {}, tuesday);
        QTest::newRow("good while sick ends it too")
            << heavySinceMonday << HealthAnswer::Good << none << state(HealthStatus::healthy(), {}, tuesday);
        // No sickness ends here, so the recovery day stays Monday instead of moving to Tuesday.
        QTest::newRow("good while healthy keeps the older recovery")
            << recoveredEarlier << HealthAnswer::Good << std::optional(true)
            << state(HealthStatus::healthy(), {}, monday);
        QTest::newRow("recovered while healthy sets no recovery")
            << healthy << HealthAnswer::Recovered << none << healthy;
        // StillSick leaves the severity alone, unlike Better and Unwell, which set it to light,
        // and Sick, which sets it to heavy.
        QTest::newRow("still sick keeps status and takes the answer")
            << heavySinceMonday << HealthAnswer::StillSick << std::optional(true)
            << state(HealthStatus::sick(monday, SickSeverity::Heavy), true);
        // With no sickness to continue, the answer has to start one, and it takes the light
        // severity and today's date.
        QTest::newRow("still sick on a healthy day starts light today")
            << recoveredEarlier << HealthAnswer::StillSick << none
            << state(HealthStatus::sick(tuesday, SickSeverity::Light));
    }
    void shouldAnswerWithTheNextState()
    {
        QFETCH(HealthState, before);
        QFETCH(HealthAnswer, answer);
        QFETCH(std::optional<bool>, canWork);
        QFETCH(HealthState, after);

        QCOMPARE(before.answering(answer, canWork, tuesday), after);
    }

    void shouldKeepTheFirstSickDayThroughAWeek()
    {
        // Feeds each result into the next answer: heavy since Monday, then light but still since
        // Monday, then healthy with Friday as the recovery day.
        const HealthState monday1 = HealthState().answering(HealthAnswer::Sick, false, monday);
        const HealthState tuesday1 = monday1.answering(HealthAnswer::Better, true, tuesday);
        const HealthState friday1 = tuesday1.answering(HealthAnswer::Recovered, std::nullopt, friday);

        QCOMPARE(tuesday1, state(HealthStatus::sick(monday, SickSeverity::Light), true));
        QCOMPARE(friday1, state(HealthStatus::healthy(), {}, friday));
    }

    void shouldListTheAnswersInOrder()
    {
        const auto all = Json::allCases<HealthAnswer>();
        QStringList names;
        for (const HealthAnswer answer : all)
            names << Json::rawValue(answer);

        // The order is part of the check, as are the raw names, which are the stored spelling of
        // the answers.
        QCOMPARE(
            names, (QStringList { u"good"_s, u"unwell"_s, u"sick"_s, u"recovered"_s, u"better"_s, u"stillSick"_s }));
    }

    void shouldShortenOnlyASickDay_data()
    {
        QTest::addColumn<HealthState>("health");
        QTest::addColumn<int>("workStart");
        QTest::addColumn<int>("workEnd");
        QTest::addColumn<int>("sittingLimit");
        QTest::addColumn<int>("effectiveEnd");
        QTest::addColumn<int>("effectiveLimit");
        QTest::addColumn<bool>("effectiveHardMode");
        // Times are minutes after midnight, so 480 to 1020 is 08:00 to 17:00.
        const HealthState lightAndWorking = state(HealthStatus::sick(monday, SickSeverity::Light), true);
        const HealthState heavy = state(HealthStatus::sick(monday, SickSeverity::Heavy));
        QTest::newRow("healthy keeps everything") << HealthState() << 480 << 1020 << 90 << 1020 << 90 << true;
        // The expected ends fit 60 percent of the working span, rounded to the nearest five
        // minutes: 1020 - 480 = 540, 60 percent is 324, rounded 325, and 480 + 325 = 805, or
        // 13:25. The sitting limit is capped at 45 and hard mode goes off.
        QTest::newRow("sick default day ends 13:25") << heavy << 480 << 1020 << 90 << 805 << 45 << false;
        QTest::newRow("working does not matter") << lightAndWorking << 480 << 1020 << 90 << 805 << 45 << false;
        // The cap of 45 only lowers a limit; 30 is already below it and stays.
        QTest::newRow("lower limit stays") << heavy << 480 << 1020 << 30 << 805 << 30 << false;
        // Rounding goes down as well: 60 percent of 460 is 276, which becomes 275, and 540 + 275 =
        // 815.
        QTest::newRow("on the five-minute grid") << heavy << 540 << 1000 << 45 << 815 << 45 << false;
        QTest::newRow("empty working day") << heavy << 600 << 600 << 90 << 600 << 45 << false;
        // A negative span counts as empty, so the end moves up to the start at 600 and not to a
        // time before it.
        QTest::newRow("end before start") << heavy << 600 << 300 << 90 << 600 << 45 << false;
        // The span is 4294967294, too large for a 32-bit int, so it needs wider arithmetic. 60
        // percent is 2576980376.4, rounded 2576980375, and adding the start gives 429496728. That
        // is no multiple of five, which shows that the span is rounded and not the clock time.
        QTest::newRow("absurd stored minutes") << heavy << -2147483647 << 2147483647 << 90 << 429496728 << 45 << false;
    }
    void shouldShortenOnlyASickDay()
    {
        QFETCH(HealthState, health);
        QFETCH(int, workStart);
        QFETCH(int, workEnd);
        QFETCH(int, sittingLimit);
        QFETCH(int, effectiveEnd);
        QFETCH(int, effectiveLimit);
        QFETCH(bool, effectiveHardMode);
        DaySettings settings;
        settings.workStart = workStart;
        settings.workEnd = workEnd;
        settings.sittingLimitMinutes = sittingLimit;
        // Starts switched on so that a sick day can be seen to switch it off.
        settings.hardMode = true;

        const DaySettings today = health.effective(settings);

        // Copying the input first means that any other setting changed by effective() fails the
        // comparison too.
        DaySettings expected = settings;
        expected.workEnd = effectiveEnd;
        expected.sittingLimitMinutes = effectiveLimit;
        expected.hardMode = effectiveHardMode;
        QCOMPARE(today, expected);
    }

    void shouldCountFocusSalesAndProjectAsWork()
    {
        // The list is compared in order, so rearranging it breaks this test even if the same
        // categories remain.
        QCOMPARE(
            HealthState::workCategories(), (QList<Category> { Category::Focus, Category::Sales, Category::Project }));
    }

    void shouldTellPhysicalBlocks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Category>("category");
        QTest::addColumn<bool>("physical");
        // The category alone decides here, since the title names no exercise. The other rows use
        // other categories, so there the title has to decide.
        QTest::newRow("any body block") << u"Arzttermin"_s << Category::Body << true;
        QTest::newRow("yoga") << u"Yoga am Morgen"_s << Category::Learning << true;
        QTest::newRow("push-ups") << u"Push-ups"_s << Category::Focus << true;
        QTest::newRow("umlaut folded") << u"Liegestütze"_s << Category::Family << true;
        // The hyphen starts a new word, so Sport is found although it is not at the start of the
        // title.
        QTest::newRow("hyphen separates") << u"Team-Sport"_s << Category::Project << true;
        // These are the full-width letters G, Y and M. They match only after the text is
        // normalised to plain letters and its case is folded.
        QTest::newRow("capitals and width") << u"\uFF27\uFF39\uFF2D session"_s << Category::Pause << true;
        QTest::newRow("stretching") << u"Dehnen 10 min"_s << Category::Pause << true;
        // Transport contains sport, but not at the start of a word, so a plain substring search
        // would be wrong.
        QTest::newRow("prefix inside a word") << u"Transport"_s << Category::Focus << false;
        QTest::newRow("support is no sport") << u"Supporttermin"_s << Category::Sales << false;
        QTest::newRow("empty title") << QString() << Category::Focus << false;
    }
    void shouldTellPhysicalBlocks()
    {
        QFETCH(QString, title);
        QFETCH(Category, category);
        QFETCH(bool, physical);

        QCOMPARE(HealthState::isPhysical(title, category), physical);
    }
};

} // namespace tst_healthstate

QTEST_GUILESS_MAIN(tst_healthstate::TestHealthState)
#include "tst_healthstate.moc"
