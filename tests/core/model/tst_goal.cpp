/*
 * Checks how a Goal is read from JSON and written back. Each decoding row holds one text, whether
 * strict and lossy decoding accept it, and the goal expected from them. Rows start from the same
 * minimal goal and state only what differs. The strict decode has to run first, because the lossy
 * scope then stays in force until the test function ends.
 */
#include "JsonFixture.h"
#include "model/Goal.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_goal {

namespace {

Goal marathon()
{
    Goal goal;
    goal.id = u"G1"_s;
    goal.title = u"Marathon"_s;
    return goal;
}

// Every call changes a fresh goal, so rows cannot affect one another.
Goal with(std::function<void(Goal &)> change)
{
    Goal goal = marathon();
    change(goal);
    return goal;
}

} // namespace

class TestGoal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDecodeByTheRecordRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<bool>("lossyOk");
        QTest::addColumn<Goal>("lossy");

        // The fixed part ends in a comma, so more must hold at least one member. That is why the
        // row with only id and title spells out its own text.
        auto doc = [](const char *more) { return QByteArray("{'id':'G1','title':'Marathon',") + more + "}"; };

        QTest::newRow("only id and title")
            << QByteArray("{'id':'G1','title':'Marathon'}") << true << true << marathon();
        QTest::newRow("nulls are defaults")
            << doc("'category':null,'why':null,'payoff':null,'deadline':null,'patterns':null,'percent':null,"
                   "'steps':null,'start':null")
            << true << true << marathon();
        QTest::newRow("every key") << doc(
            "'category':'body','why':'health','payoff':'medal','deadline':'2025-10-12T00:00:00Z',"
            "'patterns':['laufen','run'],'percent':40,'steps':12,'start':'2025-03-01T00:00:00Z'")
                                   << true << true << with([](Goal &g) {
                                          g.category = Category::Body;
                                          g.why = u"health"_s;
                                          g.payoff = u"medal"_s;
                                          g.deadline = QDateTime(QDate(2025, 10, 12), QTime(0, 0), QTimeZone::utc());
                                          g.patterns = { u"laufen"_s, u"run"_s };
                                          g.percent = 40;
                                          g.steps = 12;
                                          g.start = QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
                                      });

        // Out-of-range numbers are valid input even for strict decoding and are pulled to the
        // nearest limit: 150 becomes 100, and -5 ends at the default.
        QTest::newRow("percent above 100")
            << doc("'percent':150") << true << true << with([](Goal &g) { g.percent = 100; });
        QTest::newRow("percent below 0") << doc("'percent':-5") << true << true << marathon();
        // 1e12 does not fit a 32-bit int, so the limit must be applied before any narrowing.
        QTest::newRow("huge percent") << doc("'percent':1e12") << true << true
                                      << with([](Goal &g) { g.percent = 100; });
        QTest::newRow("negative steps") << doc("'steps':-3") << true << true << marathon();
        // 5000000000 is above 2^32 (4294967296), so a 32-bit step count would wrap.
        QTest::newRow("steps beyond 32 bits")
            << doc("'steps':5000000000") << true << true << with([](Goal &g) { g.steps = 5000000000; });

        // From here on a wrong type or unknown value fails the strict decode, while the lossy one
        // falls back to that field's default and keeps the rest.
        QTest::newRow("unknown category") << doc("'category':'work'") << false << true << marathon();
        QTest::newRow("fractional percent") << doc("'percent':40.5") << false << true << marathon();
        QTest::newRow("payoff not text") << doc("'payoff':1") << false << true << marathon();
        QTest::newRow("patterns not a list") << doc("'patterns':'run'") << false << true << marathon();
        // Lossy decoding drops just the bad element; its neighbours stay in order.
        QTest::newRow("a pattern that is no text")
            << doc("'patterns':['a',2,'b']") << false << true << with([](Goal &g) {
                   g.patterns = { u"a"_s, u"b"_s };
               });

        // Without a usable id and title there is no goal, even in lossy mode. Goal() only fills
        // the column and is not compared.
        QTest::newRow("no title") << QByteArray("{'id':'G1'}") << false << false << Goal();
        QTest::newRow("id not text") << QByteArray("{'id':1,'title':'x'}") << false << false << Goal();
    }
    void shouldDecodeByTheRecordRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, strictOk);
        QFETCH(bool, lossyOk);
        QFETCH(Goal, lossy);
        const QJsonValue value = JsonFixture::parse(json);

        const auto strict = Json::decode<Goal>(value);
        const Json::LossyScope scope(true);
        const auto salvaged = Json::decode<Goal>(value);

        QCOMPARE(bool(strict), strictOk);
        // When strict decoding succeeds, both modes must agree, so one expected goal serves for
        // both.
        if (strictOk)
            QCOMPARE(*strict.value, lossy);
        QCOMPARE(bool(salvaged), lossyOk);
        if (lossyOk)
            QCOMPARE(*salvaged.value, lossy);
    }

    void shouldWriteOptionalKeysOnlyWhenSet()
    {
        const QJsonObject written = marathon().toJson().toObject();

        // QJsonObject returns its keys sorted. Category, patterns, percent, steps and why are
        // written even at their defaults; payoff, deadline and start are left out while unset.
        QCOMPARE(written.keys(),
            (QStringList { u"category"_s, u"id"_s, u"patterns"_s, u"percent"_s, u"steps"_s, u"title"_s, u"why"_s }));
        QCOMPARE(written.value("category"_L1).toString(), u"focus"_s);
    }
};

} // namespace tst_goal

QTEST_GUILESS_MAIN(tst_goal::TestGoal)
#include "tst_goal.moc"
