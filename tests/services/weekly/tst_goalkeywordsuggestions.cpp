/*
 * Checks how keyword suggestions for a goal are requested, read and discarded. The first tests
 * call GoalKeywords::aiSuggestions() directly, once through a real HTTP client against a loopback
 * server and otherwise with a scripted one. The later tests drive a GoalKeywordJob through JobRig:
 * follow() reports a title and area, advancing the simulated timers lets the rest period pass, and
 * the job then asks the client. Two kinds of time are in play, since the rest period is simulated
 * while the client's delay passes in real time.
 */
#include "FakeLLMClient.h"
#include "LoopbackHttpServer.h"
#include "SimulatedTimers.h"
#include "llm/HTTPLLMClient.h"
#include "support/Json.h"
#include "weekly/GoalKeywordJob.h"
#include "weekly/GoalKeywordSuggestions.h"
#include "weekly/GoalKeywords.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_goalkeywordsuggestions {

using namespace std::chrono_literals;

namespace {

// One chip row's job over a scripted model and timers that fire only when the test moves time.
struct JobRig
{
    // The job's options read the client and the address of the timers, so both members have to be
    // declared before the job.
    explicit JobRig(LLMResult result, bool dryRun = false, std::chrono::milliseconds delay = {})
        : client(std::make_shared<FakeLLMClient>(std::move(result), delay))
        , job(options(dryRun))
    { }

    GoalKeywordAdvisor::Options options(bool dryRun)
    {
        GoalKeywordAdvisor::Options options;
        options.client = client;
        options.timers = &timers;
        options.dryRun = dryRun;
        return options;
    }

    // "title|area", as a row reports it.
    void follow(const QString &input)
    {
        // Splits at the last bar, so a title may contain one itself. "Ma|body" gives the title
        // "Ma" and the area body, which has to be a valid raw value.
        const qsizetype bar = input.lastIndexOf(u'|');
        job.follow(input.left(bar), *Json::fromRawValue<Category>(input.mid(bar + 1)));
    }

    // The clock comes first because the timers are built on it. The job comes last, so it is also
    // the first to go.
    SimulatedClock clock { QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC) };
    SimulatedTimers timers { clock };
    std::shared_ptr<FakeLLMClient> client;
    GoalKeywordJob job;
};

} // namespace

class TestGoalKeywordSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAskForTheGoalAndReadTheWords()
    {
        QNetworkAccessManager network;
        LoopbackHttpServer server;
        // The model wraps its list in a word of prose and repeats one entry in another case, so
        // both the search for the array and the removal of duplicates are exercised.
        server.route("POST", "/v1/chat/completions",
            LoopbackHttpServer::Response::ok("{\"choices\":[{\"message\":{\"content\":"
                                             "\"Gern: [\\\"Laufen\\\", \\\"laufen\\\", \\\"Gym\\\"]\"}}]}",
                "application/json"));
        const auto client = std::make_shared<HTTPLLMClient>(
            LLMProvider::OpenAI, u"gpt-4.1-mini"_s, u"k"_s, 10s, &network, server.baseUrl());
        // Blanks and a line break surround 500 letters. Trimmed and cut, 200 remain. The letter
        // takes two bytes in UTF-8, so a cut by bytes would leave a different number.
        const QString title = u"  "_s + QString(500, u'ö') + u"\n"_s;

        const QStringList words = QCoro::waitFor(GoalKeywords::aiSuggestions(title, Category::Body, client));

        // Of "Laufen" and "laufen" the first spelling stays.
        QCOMPARE(words, (QStringList { u"Laufen"_s, u"Gym"_s }));
        QCOMPARE(server.requests().size(), 1);
        const QJsonArray messages
            = QJsonDocument::fromJson(server.requests().first().body).object().value(u"messages"_s).toArray();
        QCOMPARE(messages.at(0).toObject().value(u"content"_s).toString(), GoalKeywords::systemPrompt());
        QCOMPARE(messages.at(1).toObject().value(u"content"_s).toString(),
            u"Goal: "_s + QString(200, u'ö') + u"\nArea: body"_s);
    }

    void shouldNotAskForABlankTitle()
    {
        // The client would gladly give a word, so an empty result shows that the title was checked
        // before asking.
        const auto client = std::make_shared<FakeLLMClient>(LLMResult::answer(u"[\"Gym\"]"_s));

        QCOMPARE(QCoro::waitFor(GoalKeywords::aiSuggestions(u" \n\t"_s, Category::Body, client)), QStringList());
        QCOMPARE(client->asked, 0);
    }

    void shouldGiveNoWordsForAnyFailure_data()
    {
        QTest::addColumn<LLMResult>("result");
        QTest::addColumn<int>("delayMs");

        QTest::newRow("no provider") << LLMResult::failure(LLMError::noProvider()) << 0;
        QTest::newRow("an error status") << LLMResult::failure(LLMError::http(500)) << 0;
        QTest::newRow("a network failure")
            << LLMResult::failure(LLMError::network(URLLoadingCode::cannotFindHost)) << 0;
        QTest::newRow("an empty answer") << LLMResult::failure(LLMError::emptyResponse()) << 0;
        QTest::newRow("a cancellation") << LLMResult::cancelled() << 0;
        // The answer is good but takes 400 ms, against the 50 ms the test allows.
        QTest::newRow("the time-out") << LLMResult::answer(u"[\"Gym\"]"_s) << 400;
    }

    void shouldGiveNoWordsForAnyFailure()
    {
        QFETCH(LLMResult, result);
        QFETCH(int, delayMs);

        const auto client = std::make_shared<FakeLLMClient>(result, std::chrono::milliseconds(delayMs));

        QCOMPARE(QCoro::waitFor(GoalKeywords::aiSuggestions(u"Laufen"_s, Category::Body, client, 50ms)), QStringList());
        QCOMPARE(client->asked, 1);
        // After the time-out the client is still busy. Waiting for it keeps its late end from
        // falling into the next test.
        QTRY_COMPARE(client->finished, 1);
    }

    // Each row: what the chip row reports, one after another with a short gap, then a rest.
    void shouldAskOnlyOnceTitleAndAreaRestedAfterAChange_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QString>("asked");

        // The first report only sets the starting point, so opening a row with a finished title
        // asks nothing.
        QTest::newRow("the row's start") << QStringList { u"Marathon laufen|body"_s } << false << QString();
        QTest::newRow("typed letter by letter") << QStringList { u"|body"_s, u"M|body"_s, u"Ma|body"_s, u"Mar|body"_s }
                                                << false << u"Goal: Mar\nArea: body"_s;
        QTest::newRow("only the area changed")
            << QStringList { u"Marathon|body"_s, u"Marathon|family"_s } << false << u"Goal: Marathon\nArea: family"_s;
        // What counts is the difference from the start after the rest, not that something changed
        // in between.
        QTest::newRow("back to the start")
            << QStringList { u"Marathon|body"_s, u"Marathon 2026|body"_s, u"Marathon|body"_s } << false << QString();
        QTest::newRow("a blank at the end changes no key")
            << QStringList { u"Marathon|body"_s, u"Marathon |body"_s } << false << QString();
        // "Yo" is too short once trimmed, whereas the three letters of "Mar" above are enough.
        QTest::newRow("two characters after trimming")
            << QStringList { u"|body"_s, u" Yo \n|body"_s } << false << QString();
        QTest::newRow("a dry run") << QStringList { u"|body"_s, u"Marathon|body"_s } << true << QString();
    }
    void shouldAskOnlyOnceTitleAndAreaRestedAfterAChange()
    {
        QFETCH(QStringList, inputs);
        QFETCH(bool, dryRun);
        QFETCH(QString, asked);
        JobRig rig(LLMResult::answer(u"[\"Intervalle\", \"Halbmarathon\"]"_s), dryRun);

        for (const QString &input : inputs) {
            rig.follow(input);
            // A gap of 900 ms is just short of the rest period, so each further change comes
            // before the job asks.
            rig.timers.advance(900);
        }
        QCOMPARE(rig.client->asked, 0);
        // Completes exactly 1000 ms since the last input, the moment at which the job asks if it
        // is going to.
        rig.timers.advance(100);

        QCOMPARE(rig.client->asked, asked.isEmpty() ? 0 : 1);
        QCOMPARE(rig.client->lastUser, asked);
        if (!asked.isEmpty())
            QTRY_COMPARE(rig.job.words(), (QStringList { u"Intervalle"_s, u"Halbmarathon"_s }));
        // A timer left over here could still cause a request later.
        QCOMPARE(rig.timers.pending(), 0);
    }

    // A change empties the words at once; an answer to an older title never shows, nor one that
    // arrives after the row went.
    void shouldDropAnAnswerThatArrivesAfterAChange()
    {
        // Held by pointer so that the test can destroy it while an answer is under way. The 50 ms
        // delay leaves time to change the title first.
        auto rig = std::make_unique<JobRig>(LLMResult::answer(u"[\"Intervalle\"]"_s), false, 50ms);
        QSignalSpy changed(&rig->job, &GoalKeywordJob::wordsChanged);
        rig->follow(u"|body"_s);
        rig->follow(u"Marathon|body"_s);
        rig->timers.advance(1000);
        QTRY_COMPARE(rig->client->asked, 1);
        rig->follow(u"Marathon 2026|body"_s);
        QTRY_COMPARE(rig->client->finished, 1);
        // Lets anything the finished client has queued reach the job, so the check below does not
        // pass merely by being early.
        QCoreApplication::processEvents();
        QVERIFY(rig->job.words().isEmpty());
        // The words were empty before and stayed empty, so there was no change to announce.
        QCOMPARE(changed.count(), 0);

        rig->timers.advance(1000);
        QCOMPARE(rig->client->lastUser, u"Goal: Marathon 2026\nArea: body"_s);
        QTRY_COMPARE(rig->job.words(), QStringList { u"Intervalle"_s });
        // This title is replaced before it has rested, so it never leads to a request. It only
        // shows that the words vanish at once.
        rig->follow(u"Marathon|body"_s);
        QVERIFY(rig->job.words().isEmpty());

        rig->follow(u"Marathon 2027|body"_s);
        rig->timers.advance(1000);
        // One request each for "Marathon", "Marathon 2026" and "Marathon 2027".
        QCOMPARE(rig->client->asked, 3);
        // Keeps the client alive past the rig, so the test can see the third answer finish after
        // the job is gone.
        const std::shared_ptr<FakeLLMClient> client = rig->client;
        rig.reset();
        QTRY_COMPARE(client->finished, 3);
    }
};

} // namespace tst_goalkeywordsuggestions

QTEST_GUILESS_MAIN(tst_goalkeywordsuggestions::TestGoalKeywordSuggestions)
#include "tst_goalkeywordsuggestions.moc"
