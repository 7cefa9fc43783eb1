/*
 * Drives HTTPLLMClient over real HTTP against loopback servers and checks both sides of the
 * exchange: the request the server saw and the LLMResult the caller got. Each data method lists
 * the cases, and Qt Test runs the method of the same name once per row. Tests that expect exactly
 * one request make their own server; the bad-answer test reuses the servers of the class and sets
 * their routes again for each row. Failing clients are also put before a working one in an
 * LLMRouter to check the fallback. A log opened before the tests is searched for the key after
 * them.
 */
#include "FakeLLMClient.h"
#include "LoopbackHttpServer.h"
#include "MessageLog.h"
#include "llm/HTTPLLMClient.h"
#include "llm/LLMRouter.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_httpllmclient {

using namespace std::chrono_literals;

namespace {

using Headers = QMap<QByteArray, QByteArray>;
using Response = LoopbackHttpServer::Response;

// Each client made by clientFor carries this value, so one search for it covers the requests and
// the log alike. It must stay distinctive, or an unrelated text could match.
const QString secretKey = u"sk-test-9f3c2e"_s;

// Lets JSON be written in C++ literals without escapes: {'a':1} becomes {"a":1}. The replacement
// is blind, so an apostrophe within a value would turn into a quote and end the string early.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The model matters for Gemini alone, where it is part of the path. It is inserted as it stands,
// so a caller must pass it percent-encoded already, as in gemini%202.5/flash.
QByteArray pathOf(LLMProvider provider, const QByteArray &model = {})
{
    // With no default branch, a compiler that checks switches over enums can point out a provider
    // that was added without a path.
    switch (provider) {
    case LLMProvider::OpenRouter:
        return "/api/v1/chat/completions";
    case LLMProvider::Anthropic:
        return "/v1/messages";
    case LLMProvider::OpenAI:
        return "/v1/chat/completions";
    case LLMProvider::Gemini:
        return "/v1beta/models/" + model + ":generateContent";
    }
    return {};
}

// A successful answer in the provider's shape, with the given text.
QByteArray answerBody(LLMProvider provider, const QString &text)
{
    // The text goes in without JSON escaping, so it must hold no double quote, backslash or
    // control character. It also bypasses json(), so an apostrophe in it would survive.
    const QByteArray quoted = '"' + text.toUtf8() + '"';
    switch (provider) {
    case LLMProvider::OpenRouter:
    case LLMProvider::OpenAI:
        return json("{'choices':[{'index':0,'message':{'role':'assistant','content':") + quoted
            + json(",'refusal':null}}]}");
    case LLMProvider::Anthropic:
        return json("{'content':[{'type':'text','text':") + quoted + json("}],'stop_reason':'end_turn'}");
    case LLMProvider::Gemini:
        return json("{'candidates':[{'content':{'parts':[{'text':") + quoted + json("}]}}]}");
    }
    return {};
}

LLMResult failure(LLMError error)
{
    return LLMResult::failure(error);
}

// The client gets the network manager as a plain pointer, so the manager has to outlive it; the
// tests pass the member of the test class. Ten seconds is ample for a loopback answer, so a test
// that wants a timeout passes its own limit.
std::shared_ptr<HTTPLLMClient> clientFor(LLMProvider provider, const QString &model, const QUrl &base,
    QNetworkAccessManager *network, std::chrono::milliseconds timeout = 10s)
{
    return std::make_shared<HTTPLLMClient>(provider, model, secretKey, timeout, network, base);
}

} // namespace

class TestHTTPLLMClient : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    // Gives the bad answers. Its requests add up over the rows, so nothing compares their number.
    LoopbackHttpServer m_server;
    LoopbackHttpServer m_fallback; // answers after a bad answer of m_server
    LoopbackHttpServer m_elsewhere; // the target of a redirect
    // Lives from initTestCase to cleanupTestCase, so that it spans the requests of all tests in
    // between.
    std::unique_ptr<MessageLog> m_log;

private Q_SLOTS:
    void initTestCase()
    {
        m_log = std::make_unique<MessageLog>();
        // Ports and URLs are of use only once the servers listen. A failure here makes Qt Test
        // skip the tests instead of letting each of them run into connection errors.
        QVERIFY(m_server.isListening() && m_fallback.isListening() && m_elsewhere.isListening());
    }

    void cleanupTestCase()
    {
        // An empty list means that no logged line held the key. This has to come before the log is
        // dropped.
        QCOMPARE(MessageLog::linesContaining(secretKey), QStringList());
        m_log.reset();
    }

    // Each row pairs the exact request expected from a provider with an answer in that provider's
    // shape and the text to be read from it. Header names are in lower case, as the lookups in the
    // test are.
    void shouldSendTheProvidersRequestAndReadItsAnswer_data()
    {
        QTest::addColumn<LLMProvider>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");

        const QByteArray bearer = "Bearer " + secretKey.toUtf8();
        // The body is compared byte for byte, so the order of the keys counts: they are sorted,
        // content before role and messages before model. A field added to the request changes this
        // literal too.
        QTest::newRow("openAI") << LLMProvider::OpenAI << u"gpt-4.1-mini"_s << u"S"_s << u"U"_s
                                << pathOf(LLMProvider::OpenAI) << Headers { { "authorization", bearer } }
                                << json("{'messages':[{'content':'S','role':'system'},{'content':'U','role':'user'}],"
                                        "'model':'gpt-4.1-mini'}")
                                << json("{'id':'chatcmpl-1','object':'chat.completion','created':1765700000,"
                                        "'model':'gpt-4.1-mini','choices':[{'index':0,'message':{'role':'assistant',"
                                        "'content':'Hallo','refusal':null,'annotations':[]},'logprobs':null,"
                                        "'finish_reason':'stop'}],'usage':{'prompt_tokens':8,'completion_tokens':2,"
                                        "'total_tokens':10}}")
                                << u"Hallo"_s;
        QTest::newRow("openRouter, umlauts, emoji and slashes raw")
            << LLMProvider::OpenRouter << u"anthropic/claude-sonnet-5.5"_s << u"Süß a/b"_s << u"Grüße 🙂"_s
            << pathOf(LLMProvider::OpenRouter) << Headers { { "authorization", bearer }, { "x-title", "Mirelo" } }
            << QByteArray(
                   "{\"messages\":[{\"content\":\"Süß a/b\",\"role\":\"system\"},"
                   "{\"content\":\"Grüße 🙂\",\"role\":\"user\"}],\"model\":\"anthropic/claude-sonnet-5.5\"}")
            << json("{'id':'gen-1','provider':'Anthropic','model':'anthropic/claude-sonnet-5.5','object':"
                    "'chat.completion','choices':[{'logprobs':null,'finish_reason':'stop','index':0,'message':"
                    "{'role':'assistant','content':'Grüße zurück','refusal':null,'reasoning':null}}],"
                    "'usage':{'prompt_tokens':12,'completion_tokens':4,'total_tokens':16}}")
            << u"Grüße zurück"_s;
        // The system text is a field of its own here, not a message. The answer is joined from the
        // text parts in order: the thinking part is skipped, and "Hal" and "lo" give "Hallo".
        QTest::newRow("anthropic with 1024")
            << LLMProvider::Anthropic << u"claude-sonnet-5-5"_s << u"S"_s << u"U"_s << pathOf(LLMProvider::Anthropic)
            << Headers { { "x-api-key", secretKey.toUtf8() }, { "anthropic-version", "2023-06-01" } }
            << json("{'max_tokens':1024,'messages':[{'content':'U','role':'user'}],'model':'claude-sonnet-5-5',"
                    "'system':'S'}")
            << json("{'id':'msg_01','type':'message','role':'assistant','model':'claude-sonnet-5-5','content':"
                    "[{'type':'thinking','thinking':'…','signature':'x'},{'type':'text','text':'Hal'},"
                    "{'type':'text','text':'lo'}],'stop_reason':'end_turn','stop_sequence':null,'usage':"
                    "{'input_tokens':9,'output_tokens':3}}")
            << u"Hallo"_s;
        // The model appears only in the path: its blank becomes %20 while its slash stays a slash.
        // Of the answer only the first candidate counts, so "zwei" is dropped, and the
        // functionCall part between "Hal" and "lo" adds nothing.
        QTest::newRow("gemini, a blank in the model as %20")
            << LLMProvider::Gemini << u"gemini 2.5/flash"_s << u"S"_s << u"U"_s
            << pathOf(LLMProvider::Gemini, "gemini%202.5/flash") << Headers { { "x-goog-api-key", secretKey.toUtf8() } }
            << json(
                   "{'contents':[{'parts':[{'text':'U'}],'role':'user'}],'systemInstruction':{'parts':[{'text':'S'}]}}")
            << json(
                   "{'candidates':[{'content':{'parts':[{'text':'Hal'},{'functionCall':{'name':'f'}},{'text':'lo'}],"
                   "'role':'model'},'finishReason':'STOP','index':0},{'content':{'parts':[{'text':'zwei'}]}}],"
                   "'usageMetadata':{'promptTokenCount':4,'candidatesTokenCount':2},'modelVersion':'gemini-2.5-flash'}")
            << u"Hallo"_s;
    }

    void shouldSendTheProvidersRequestAndReadItsAnswer()
    {
        QFETCH(LLMProvider, provider);
        QFETCH(QString, model);
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(QByteArray, target);
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);

        // A server per row starts with no requests, which makes the count of exactly one below
        // meaningful.
        LoopbackHttpServer server;
        server.route("POST", target, Response::ok(answer, "application/json"));
        const auto client = clientFor(provider, model, server.baseUrl(), &m_network);

        // waitFor runs an event loop until the coroutine has finished, so network events are still
        // handled while the test waits.
        const LLMResult result = QCoro::waitFor(client->complete(system, user));

        QCOMPARE(result, LLMResult::answer(text));
        // Besides ruling out a repeated request, this guards first() below, which must not be
        // called on an empty list; a failed QCOMPARE leaves the method.
        QCOMPARE(server.requests().size(), 1);
        const LoopbackHttpServer::Request &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // Only the listed headers are compared, so the ones the network layer adds by itself do no
        // harm.
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            QCOMPARE(request.headers.value(it.key()), it.value());
        QCOMPARE(request.body, body);
        // The key travels in its one header and nowhere else.
        int carriers = 0;
        // Looks for the key inside each value rather than for an equal value, because in "Bearer "
        // plus key it is only a part.
        for (const QByteArray &value : request.headers)
            carriers += value.contains(secretKey.toUtf8()) ? 1 : 0;
        QCOMPARE(carriers, 1);
        QVERIFY(!request.target.contains(secretKey.toUtf8()));
        QVERIFY(!request.body.contains(secretKey.toUtf8()));
    }

    void shouldTurnABadAnswerIntoAnErrorAndFallBack_data()
    {
        QTest::addColumn<LLMProvider>("provider");
        QTest::addColumn<Response>("response");
        QTest::addColumn<LLMResult>("expected");

        const auto chat = LLMProvider::OpenAI;
        // A well-formed error body must not change the result: the 401 and 429 rows expect the
        // status alone to decide.
        const QByteArray errorBody = json("{'error':{'message':'Incorrect API key provided','type':"
                                          "'invalid_request_error','code':'invalid_api_key'}}");
        QTest::newRow("HTML at 200") << chat << Response::ok("<html><body>Bad gateway</body></html>", "text/html")
                                     << failure(LLMError::invalidResponse());
        QTest::newRow("truncated JSON at 200")
            << chat << Response::ok(json("{'choices':[{'message':{'content':'Hal"), "application/json")
            << failure(LLMError::invalidResponse());
        QTest::newRow("401 with a JSON error body")
            << chat << Response { 401, { { "Content-Type", "application/json" } }, errorBody }
            << failure(LLMError::http(401));
        QTest::newRow("429 with a JSON error body")
            << chat << Response { 429, { { "Content-Type", "application/json" } }, errorBody }
            << failure(LLMError::http(429));
        // The body would be read as the answer "x" at status 200. The row shows that the status is
        // judged before the body.
        QTest::newRow("500 with a valid chat body")
            << chat << Response { 500, { { "Content-Type", "application/json" } }, answerBody(chat, u"x"_s) }
            << failure(LLMError::http(500));
        // A redirect is reported as an error with its own status instead of being followed.
        // Following it would take the request to a server other than the configured one.
        QTest::newRow("302 to another server")
            << chat << Response::redirect(302, m_elsewhere.url(u"/v1/chat/completions"_s).toEncoded())
            << failure(LLMError::http(302));
        // By the HTTP standard a 307 keeps method and body, so a client that followed it would
        // post the prompt again to the other server.
        QTest::newRow("307 to another server")
            << chat << Response::redirect(307, m_elsewhere.url(u"/v1/chat/completions"_s).toEncoded())
            << failure(LLMError::http(307));
        // The status line and a first piece of the body have arrived when the server falls silent,
        // so the time limit has to cover reading the body, not just the wait for headers.
        QTest::newRow("headers, then silence") << chat << Response::stalled(json("{'choices':[{'mess"))
                                               << failure(LLMError::network(URLLoadingCode::timedOut));
        // 5 * 1024 * 1024 gives 5,242,880 blanks, a body without a single JSON value.
        QTest::newRow("5 MiB") << chat << Response::ok(QByteArray(5 * 1024 * 1024, ' '), "application/json")
                               << failure(LLMError::invalidResponse());
        QTest::newRow("chat refusal") << chat
                                      << Response::ok(
                                             json("{'choices':[{'message':{'role':'assistant','content':null,'refusal':"
                                                  "'I can not help with that.'},'finish_reason':'stop'}]}"),
                                             "application/json")
                                      << failure(LLMError::invalidResponse());
        // Here the content list exists but has no entries, which counts as an empty response. The
        // chat row above has null where text belongs and the Gemini row below lacks its
        // candidates, and both count as invalid.
        QTest::newRow("anthropic refusal")
            << LLMProvider::Anthropic
            << Response::ok(json("{'type':'message','content':[],'stop_reason':'refusal'}"), "application/json")
            << failure(LLMError::emptyResponse());
        QTest::newRow("gemini prompt feedback without candidates")
            << LLMProvider::Gemini
            << Response::ok(json("{'promptFeedback':{'blockReason':'SAFETY'},'usageMetadata':{}}"), "application/json")
            << failure(LLMError::invalidResponse());
    }

    void shouldTurnABadAnswerIntoAnErrorAndFallBack()
    {
        QFETCH(LLMProvider, provider);
        QFETCH(Response, response);
        QFETCH(LLMResult, expected);

        // Needs no percent-encoding, so its plain bytes can serve in the Gemini path.
        const QString model = u"m-1"_s;
        // Sets the route anew for each row, since rows of one provider share the same path.
        m_server.route("POST", pathOf(provider, model.toUtf8()), response);
        m_fallback.route("POST", pathOf(provider, model.toUtf8()),
            Response::ok(answerBody(provider, u"Ersatz"_s), "application/json"));
        // Only the silent peer meets the short limit; every other answer has ample time.
        const auto limit = response.stallAfterBody ? 300ms : 10s;
        // In the stalled row this client gives up after 300 ms, and it is asked twice below, so
        // that row takes at least about 600 ms.
        const auto bad = clientFor(provider, model, m_server.baseUrl(), &m_network, limit);
        const auto good = clientFor(provider, model, m_fallback.baseUrl(), &m_network);
        // The lambda holds shared pointers by value, so both clients live as long as the router
        // can ask for them. The bad one stands first, which makes the router meet its error before
        // it reaches the good one.
        const auto router = std::make_shared<LLMRouter>([bad, good]() -> QCoro::Task<LLMRouter::Clients> {
            co_return LLMRouter::Clients { bad, good };
        });

        // First the bare client, to see which error it gives, then the router with that same
        // client, to see that this error leads on to the next one.
        QCOMPARE(QCoro::waitFor(bad->complete(u"S"_s, u"U"_s)), expected);
        QCOMPARE(QCoro::waitFor(router->complete(u"S"_s, u"U"_s)), LLMResult::answer(u"Ersatz"_s));
        // This server is shared by the rows and never has its count reset, so a redirect followed
        // in an earlier row would show here as well.
        QCOMPARE(m_elsewhere.requests().size(), 0);
    }

    void shouldReportARefusedConnection()
    {
        // Listening without a port lets the system choose a free one. Closing the server then
        // leaves a port on which nothing accepts connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        QUrl base(u"http://127.0.0.1"_s);
        // Has to be read before close(), since a server that does not listen reports port 0.
        base.setPort(closed.serverPort());
        closed.close();
        m_fallback.route("POST", pathOf(LLMProvider::OpenAI),
            Response::ok(answerBody(LLMProvider::OpenAI, u"Ersatz"_s), "application/json"));
        const auto bad = clientFor(LLMProvider::OpenAI, u"m"_s, base, &m_network);
        const auto good = clientFor(LLMProvider::OpenAI, u"m"_s, m_fallback.baseUrl(), &m_network);
        const auto router = std::make_shared<LLMRouter>([bad, good]() -> QCoro::Task<LLMRouter::Clients> {
            co_return LLMRouter::Clients { bad, good };
        });

        QCOMPARE(QCoro::waitFor(bad->complete(u"S"_s, u"U"_s)),
            failure(LLMError::network(URLLoadingCode::cannotConnectToHost)));
        QCOMPARE(QCoro::waitFor(router->complete(u"S"_s, u"U"_s)), LLMResult::answer(u"Ersatz"_s));
    }

    void shouldEndAStoppedRequestAsCancelled()
    {
        LoopbackHttpServer server;
        // One byte and then silence keeps the request running until it is stopped; the client's
        // own limit is ten seconds away.
        server.route("POST", pathOf(LLMProvider::OpenAI), Response::stalled("{"));
        const auto client = clientFor(LLMProvider::OpenAI, u"m"_s, server.baseUrl(), &m_network);
        std::stop_source stop;

        QCoro::Task<LLMResult> task = client->complete(u"S"_s, u"U"_s, stop.get_token());
        // Waits until the request has reached the server, so that the stop hits a request in
        // flight and not one that was never sent.
        QTRY_COMPARE(server.requests().size(), 1);
        stop.request_stop();

        // A stop by the caller has its own result, distinct from a network error. The router
        // relies on this to tell whether it should try the next client.
        QCOMPARE(QCoro::waitFor(task), LLMResult::cancelled());
    }
};

} // namespace tst_httpllmclient

// Uses a QCoreApplication, so no display is needed. The moc file included below holds the
// meta-object code for the Q_OBJECT class of this source and has to come after the class.
QTEST_GUILESS_MAIN(tst_httpllmclient::TestHTTPLLMClient)
#include "tst_httpllmclient.moc"
