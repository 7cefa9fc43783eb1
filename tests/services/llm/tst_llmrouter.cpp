/*
 * Checks how requests move from one LLM client to the next, at two levels. ScriptedRouter puts an
 * LLMRouter over fake clients with set results and delays, which isolates the rules for fallback,
 * time limit and stop. Providers builds the real LLMProviders over a fake keyring, a private
 * settings file and one loopback server per provider, so keys, models and order take their full
 * path into HTTP requests. Each test makes its own fixture; only the log is shared, and it is
 * searched for the key at the end.
 */
#include "FakeLLMClient.h"
#include "FakeSecretStore.h"
#include "LoopbackHttpServer.h"
#include "MessageLog.h"
#include "llm/LLMProviderConfig.h"
#include "llm/LLMProviders.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_llmrouter {

using namespace std::chrono_literals;

namespace {

using Response = LoopbackHttpServer::Response;
using Results = QList<LLMResult>;

// Used as the key wherever a provider is meant to be usable, so that one search of the log finds a
// leak from whichever provider it came.
const QString secretKey = u"sk-test-51ac7d"_s;

LLMResult failure(LLMError error)
{
    return LLMResult::failure(error);
}

// The text is inserted without escaping, so it must hold no quote or backslash. Only the fields
// needed to read an answer are present.
QByteArray chatAnswer(const QByteArray &text)
{
    return "{\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"" + text + "\"}}]}";
}

// A router over scripted clients, fetched anew for each request as the real one is.
struct ScriptedRouter
{
    // Kept with the fakes' own type so that the tests can read their counters; the router sees
    // them only as clients.
    QList<std::shared_ptr<FakeLLMClient>> clients;
    std::shared_ptr<LLMRouter> router;

    // Makes one fake per result, in the order in which the router will ask them, and gives each
    // the same delay.
    explicit ScriptedRouter(const Results &results, std::chrono::milliseconds delay = {})
    {
        for (const LLMResult &result : results)
            clients.append(std::make_shared<FakeLLMClient>(result, delay));
        // Captures a copy of the list, not this, so the router can outlive the struct while a late
        // request is still running. The copies share ownership of the fakes.
        router = std::make_shared<LLMRouter>([list = clients]() -> QCoro::Task<LLMRouter::Clients> {
            co_return LLMRouter::Clients(list.cbegin(), list.cend());
        });
    }

    // One count per client in the order of the results: {1, 0} says that the first was asked once
    // and the second not at all.
    QList<int> asked() const
    {
        QList<int> counts;
        for (const auto &client : clients)
            counts.append(client->asked);
        return counts;
    }
};

// The providers of the program, each on its own loopback server, with keys in a fake keyring and
// models in a private settings file.
struct Providers
{
    // Members are destroyed in reverse order, so the directory, being first, is removed only after
    // the settings that write into it are gone.
    QTemporaryDir dir;
    QSettings settings { dir.filePath(u"settings.ini"_s), QSettings::IniFormat };
    FakeSecretStore secrets;
    QNetworkAccessManager network;
    QMap<LLMProvider, std::shared_ptr<LoopbackHttpServer>> servers;
    // Read anew through the lambda in the options, so a test can change the order between two
    // requests.
    QList<LLMProvider> order
        = { LLMProvider::OpenRouter, LLMProvider::Anthropic, LLMProvider::OpenAI, LLMProvider::Gemini };
    // Declared last and so destroyed first, while the settings, secrets and network it was given
    // as pointers still exist.
    std::unique_ptr<LLMProviders> providers;

    Providers()
    {
        LLMProviders::Options options;
        options.secrets = &secrets;
        options.settings = &settings;
        options.network = &network;
        // Captures this, so the fixture has to stay at its address for as long as the providers
        // can ask for the order.
        options.order = [this] { return order; };
        options.timeout = 10s;
        // Each provider gets its own server, so the request counts tell which provider was asked.
        // The base URLs must be complete before the options are moved away below.
        for (const LLMProvider provider : order) {
            servers.insert(provider, std::make_shared<LoopbackHttpServer>());
            options.baseURLs.insert(provider, servers.value(provider)->baseUrl());
        }
        providers = std::make_unique<LLMProviders>(std::move(options));
        // Every server answers in its provider's shape with its provider's name.
        servers.value(LLMProvider::OpenRouter)->route("POST", "/api/v1/chat/completions", ok(chatAnswer("openRouter")));
        servers.value(LLMProvider::Anthropic)
            ->route("POST", "/v1/messages", ok("{\"content\":[{\"type\":\"text\",\"text\":\"anthropic\"}]}"));
        servers.value(LLMProvider::OpenAI)->route("POST", "/v1/chat/completions", ok(chatAnswer("openAI")));
        // The path contains the model used when none is stored in the settings. A test that stored
        // another Gemini model would need a route of its own.
        servers.value(LLMProvider::Gemini)
            ->route("POST", "/v1beta/models/gemini-2.5-flash:generateContent",
                ok("{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"gemini\"}]}}]}"));
    }

    static Response ok(const QByteArray &body) { return Response::ok(body, "application/json"); }

    // Takes the account name from LLMProviderConfig rather than from a literal, so the fake
    // keyring is filled under the name that class defines.
    void setKey(LLMProvider provider, const QString &key)
    {
        secrets.items.insert(LLMProviderConfig::keychainAccount(provider), key);
    }

    // The reference stays valid because the map keeps its own shared pointer. The constructor adds
    // a server for each of the four providers; another value would dereference null.
    LoopbackHttpServer &server(LLMProvider provider) { return *servers.value(provider); }
    int requestsTo(LLMProvider provider) { return int(server(provider).requests().size()); }
    int allRequests()
    {
        int count = 0;
        // as_const keeps the loop from detaching the map, which could copy it just for reading.
        for (const auto &server : std::as_const(servers))
            count += int(server->requests().size());
        return count;
    }

    // Runs one complete request without a time limit or stop token and blocks, with the event loop
    // running, until its result is there.
    LLMResult ask() { return QCoro::waitFor(providers->router()->complete(u"S"_s, u"U"_s)); }
};

// Gives an empty string when the body is no JSON object or has no model field.
QString sentModel(const LoopbackHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object().value(u"model"_s).toString();
}

} // namespace

class TestLLMRouter : public QObject
{
    Q_OBJECT

    std::unique_ptr<MessageLog> m_log;

private Q_SLOTS:
    void initTestCase() { m_log = std::make_unique<MessageLog>(); }

    // The search has to come before the log is dropped.
    void cleanupTestCase()
    {
        QCOMPARE(MessageLog::linesContaining(secretKey), QStringList());
        m_log.reset();
    }

    void shouldFallBackUntilAClientAnswers_data()
    {
        QTest::addColumn<Results>("results");
        QTest::addColumn<LLMResult>("expected");
        QTest::addColumn<QList<int>>("asked");

        // With nobody to ask, the router itself supplies the error.
        QTest::newRow("no client") << Results {} << failure(LLMError::noProvider()) << QList<int> {};
        // Each client is asked once, and of the errors 401, -1009 and invalid response the caller
        // gets the last.
        QTest::newRow("every client fails: the last error") << Results {
            failure(LLMError::http(401)), failure(LLMError::network(-1009)), failure(LLMError::invalidResponse())
        } << failure(LLMError::invalidResponse()) << QList<int> { 1, 1, 1 };
        QTest::newRow("the second answers") << Results { failure(LLMError::http(500)), LLMResult::answer(u"B"_s) }
                                            << LLMResult::answer(u"B"_s) << QList<int> { 1, 1 };
        // An answer ends the run, so the second client's count stays 0.
        QTest::newRow("the first answers") << Results { LLMResult::answer(u"A"_s), LLMResult::answer(u"B"_s) }
                                           << LLMResult::answer(u"A"_s) << QList<int> { 1, 0 };
        // A cancellation is the caller's wish and not a failure of the provider, so the router
        // must not fall back to "B".
        QTest::newRow("a cancellation ends the run") << Results { LLMResult::cancelled(), LLMResult::answer(u"B"_s) }
                                                     << LLMResult::cancelled() << QList<int> { 1, 0 };
    }

    void shouldFallBackUntilAClientAnswers()
    {
        QFETCH(Results, results);
        QFETCH(LLMResult, expected);
        QFETCH(QList<int>, asked);

        ScriptedRouter scripted(results);

        QCOMPARE(QCoro::waitFor(scripted.router->complete(u"S"_s, u"U"_s)), expected);
        QCOMPARE(scripted.asked(), asked);
    }

    // The delays lie well to either side of the 100 ms limit used in the test: 600 ms must lose
    // against it and 0 ms must win.
    void shouldLetTheFirstOfRequestAndTimeLimitDecide_data()
    {
        QTest::addColumn<Results>("results");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<LLMResult>("expected");

        QTest::newRow("a late answer times out")
            << Results { LLMResult::answer(u"late"_s) } << 600 << failure(LLMError::network(URLLoadingCode::timedOut));
        QTest::newRow("an early error decides at once")
            << Results { failure(LLMError::http(429)) } << 0 << failure(LLMError::http(429));
        QTest::newRow("an early answer") << Results { LLMResult::answer(u"A"_s) } << 0 << LLMResult::answer(u"A"_s);
        // With no client there is nothing to wait for, so the limit must not turn this error into
        // a timeout.
        QTest::newRow("no provider passes unchanged") << Results {} << 0 << failure(LLMError::noProvider());
    }

    void shouldLetTheFirstOfRequestAndTimeLimitDecide()
    {
        QFETCH(Results, results);
        QFETCH(int, delayMs);
        QFETCH(LLMResult, expected);

        // Held by pointer so that the test can let go of it while a request may still be running.
        auto scripted = std::make_unique<ScriptedRouter>(results, std::chrono::milliseconds(delayMs));
        // Watches the fake without keeping it alive. With no client it stays empty, and an empty
        // weak pointer counts as expired.
        std::weak_ptr<FakeLLMClient> late;
        if (!scripted->clients.isEmpty())
            late = scripted->clients.first();

        QCOMPARE(QCoro::waitFor(scripted->router->complete(u"S"_s, u"U"_s, 100ms)), expected);

        // The caller lets go of everything; a request still running ends later on its own and
        // touches nothing of the caller's.
        scripted.reset();
        // Passes once the last owner, such as a request still running, has released the fake. With
        // a delay of 600 ms and a limit of 100 ms that can take about another 500 ms.
        QTRY_VERIFY(late.expired());
    }

    void shouldEndTheTimeLimitedRequestWhenStopped()
    {
        // The stop comes right after the start, long before the answer at 400 ms or the limit at 5
        // s, so neither of them can decide the result.
        auto scripted = std::make_unique<ScriptedRouter>(Results { LLMResult::answer(u"late"_s) }, 400ms);
        const std::weak_ptr<FakeLLMClient> late = scripted->clients.first();
        std::stop_source stop;

        QCoro::Task<LLMResult> task = scripted->router->complete(u"S"_s, u"U"_s, 5s, stop.get_token());
        stop.request_stop();

        // The caller gets the cancellation, and neither the late answer nor a timeout.
        QCOMPARE(QCoro::waitFor(task), LLMResult::cancelled());
        // The provider's request runs on to its end; the test waits for it, so that none of it
        // outlives the test.
        scripted.reset();
        QTRY_VERIFY(late.expired());
    }

    void shouldAskOnlyProvidersWithAKeyInTheUsersOrder()
    {
        Providers fixture;
        // Only the last two providers of the default order get a key. The first two must be passed
        // over without a request, not asked and failed.
        fixture.setKey(LLMProvider::OpenAI, secretKey);
        fixture.setKey(LLMProvider::Gemini, secretKey);

        QCOMPARE(fixture.ask(), LLMResult::answer(u"openAI"_s));
        QCOMPARE(fixture.allRequests(), 1);

        fixture.server(LLMProvider::OpenAI).route("POST", "/v1/chat/completions", Response::withStatus(500));
        // OpenAI is still asked first and now fails, which brings its count to 2, and Gemini
        // answers with its first request.
        QCOMPARE(fixture.ask(), LLMResult::answer(u"gemini"_s));
        QCOMPARE(fixture.requestsTo(LLMProvider::OpenAI), 2);
        QCOMPARE(fixture.requestsTo(LLMProvider::Gemini), 1);
        QCOMPARE(fixture.requestsTo(LLMProvider::OpenRouter) + fixture.requestsTo(LLMProvider::Anthropic), 0);

        // A changed order counts from the next request on; a provider named twice is asked twice.
        fixture.order = { LLMProvider::Gemini, LLMProvider::Gemini };
        fixture.server(LLMProvider::Gemini)
            .route("POST", "/v1beta/models/gemini-2.5-flash:generateContent", Response::withStatus(503));
        QCOMPARE(fixture.ask(), failure(LLMError::http(503)));
        // One request from before plus two from the doubled entry make 3. OpenAI keeps its key but
        // is no longer in the order, so its count stays at 2.
        QCOMPARE(fixture.requestsTo(LLMProvider::Gemini), 3);
        QCOMPARE(fixture.requestsTo(LLMProvider::OpenAI), 2);
    }

    void shouldFailWithoutTrafficWhenNoKeyIsUsable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("keyringFails");

        // Stores a null string under each account, so the keyring has an entry but no usable text.
        QTest::newRow("no key") << QString() << false;
        // Placed in a header, the line break would start a second header line. The key must be
        // refused as a whole, not cut off at the break.
        QTest::newRow("a key with a header inside") << secretKey + u"\r\nX-Injected: 1"_s << false;
        // The stored key is a good one, so only the failure of the keyring can explain the result.
        QTest::newRow("the keyring fails") << secretKey << true;
    }

    void shouldFailWithoutTrafficWhenNoKeyIsUsable()
    {
        QFETCH(QString, key);
        QFETCH(bool, keyringFails);

        Providers fixture;
        // Fills in all providers, since a single usable key would be enough for a request.
        for (const LLMProvider provider : fixture.order)
            fixture.setKey(provider, key);
        if (keyringFails)
            fixture.secrets.failure = SecretStore::Failure { 5, u"locked"_s };

        // A caller sees the same error as with no client at all, whatever made the keys unusable.
        QCOMPARE(fixture.ask(), failure(LLMError::noProvider()));
        QCOMPARE(fixture.allRequests(), 0);
    }

    void shouldSendTheStoredModelAndATrimmedKey()
    {
        Providers fixture;
        fixture.order = { LLMProvider::Anthropic, LLMProvider::OpenAI };
        // Blanks before and a line break after the key must be gone from the header, as the
        // comparison with the bare key below shows.
        fixture.setKey(LLMProvider::Anthropic, u"  "_s + secretKey + u"\n"_s);
        fixture.setKey(LLMProvider::OpenAI, secretKey);
        // An empty stored model counts as none, so the default claude-sonnet-5-5 is sent.
        fixture.settings.setValue(u"llm.model.anthropic"_s, QString());
        // Unlike the key, a stored model goes out as it is, leading blanks included.
        fixture.settings.setValue(u"llm.model.openAI"_s, u"  gpt-custom"_s);
        // Anthropic has to fail here, or OpenAI would not be asked and its model could not be
        // checked in the same run.
        fixture.server(LLMProvider::Anthropic).route("POST", "/v1/messages", Response::withStatus(401));

        QCOMPARE(fixture.ask(), LLMResult::answer(u"openAI"_s));

        // value(0) gives an empty request when none has arrived, so the comparisons fail instead
        // of an index going out of range.
        const auto anthropic = fixture.server(LLMProvider::Anthropic).requests().value(0);
        QCOMPARE(sentModel(anthropic), u"claude-sonnet-5-5"_s);
        QCOMPARE(anthropic.headers.value("x-api-key"), secretKey.toUtf8());
        QCOMPARE(sentModel(fixture.server(LLMProvider::OpenAI).requests().value(0)), u"  gpt-custom"_s);
    }

    void shouldStopTheRouterWithinTheFirstAttempt()
    {
        Providers fixture;
        // Two usable providers are needed: with only one, the absence of a second request would
        // prove nothing.
        fixture.setKey(LLMProvider::OpenRouter, secretKey);
        fixture.setKey(LLMProvider::Anthropic, secretKey);
        fixture.server(LLMProvider::OpenRouter).route("POST", "/api/v1/chat/completions", Response::stalled("{"));
        std::stop_source stop;

        QCoro::Task<LLMResult> task = fixture.providers->router()->complete(u"S"_s, u"U"_s, stop.get_token());
        // The stop must fall into the first attempt, so the test waits until that request has
        // arrived.
        QTRY_COMPARE(fixture.requestsTo(LLMProvider::OpenRouter), 1);
        stop.request_stop();

        QCOMPARE(QCoro::waitFor(task), LLMResult::cancelled());
        QCOMPARE(fixture.requestsTo(LLMProvider::Anthropic), 0);
    }

    void shouldGiveUpOnAStalledProviderAtTheTimeLimit()
    {
        auto fixture = std::make_unique<Providers>();
        fixture->setKey(LLMProvider::OpenRouter, secretKey);
        fixture->setKey(LLMProvider::Anthropic, secretKey);
        fixture->server(LLMProvider::OpenRouter).route("POST", "/api/v1/chat/completions", Response::stalled("{"));
        // A weak pointer, so that the use count below shows only the owners outside this test.
        const std::weak_ptr<LLMRouter> router = fixture->providers->router();

        // This limit covers the whole run of the router. It is far shorter than the 10 s each
        // client has, so it alone ends the wait.
        QCOMPARE(QCoro::waitFor(fixture->providers->router()->complete(u"S"_s, u"U"_s, 300ms)),
            failure(LLMError::network(URLLoadingCode::timedOut)));

        // The stopped request ends as cancelled and so stops the router: the next provider is never
        // asked, and once it has ended nothing holds the router any more but its owner.
        QTRY_COMPARE(router.use_count(), 1);
        QCOMPARE(fixture->requestsTo(LLMProvider::Anthropic), 0);
        fixture.reset();
        // The providers were the last owner, so the router goes with them.
        QVERIFY(router.expired());
    }
};

} // namespace tst_llmrouter

QTEST_GUILESS_MAIN(tst_llmrouter::TestLLMRouter)
#include "tst_llmrouter.moc"
