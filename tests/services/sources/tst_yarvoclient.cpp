/*
 * Checks how the client speaks JSON-RPC over HTTP to the task service: the handshake and its
 * session, the tool arguments, the failures it reports, and what becomes of requests under way.
 * Most tests build a Setup, adjust its options or the fake service's hooks, and then call the
 * client. The first call reads the token, sends initialize, the initialized notification and
 * tools/list, and only then tools/call; later calls reuse that session. Options must be set before
 * the client is made from them, while the service's hooks may change between calls. Outcomes are
 * compared as text, and what was sent is compared through the messages the fake service recorded.
 */
#include "FakeSecretStore.h"
#include "FakeYarvoService.h"
#include "LocalTime.h"
#include "sources/ListenerOwners.h"
#include "sources/YarvoClient.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace tst_yarvoclient {

using Mode = FakeYarvoService::Mode;
using Response = LoopbackHttpServer::Response;

namespace {

// Turns every apostrophe into a double quote before decoding, so a fixture's text cannot itself
// hold an apostrophe. Text that already has double quotes passes through unchanged, which lets the
// output of json() be decoded here too.
JSONValue value(const QByteArray &singleQuoted)
{
    const auto decoded = JSONValue::decode(QByteArray(singleQuoted).replace('\'', '"'));
    // A fixture that does not decode ends the whole test program, since it is a mistake in the
    // test and not a result to compare.
    if (!decoded)
        qFatal("bad fixture: %s", singleQuoted.constData());
    return *decoded.value;
}

// Swaps the quotes as value() does but does not decode, so it can also make broken JSON and whole
// event-stream texts. A backslash before an apostrophe stays, which gives the escaped quote needed
// for JSON inside a JSON string.
QByteArray json(const char *singleQuoted)
{
    return QByteArray(singleQuoted).replace('\'', '"');
}

// Uses the failure's own debug output, in which QDebug puts strings in quotes. Expected texts such
// as tool("calendar locked") therefore depend on that operator's exact format.
QString described(const YarvoFailure &failure)
{
    QString text;
    QDebug(&text).nospace() << failure;
    return text;
}

// An empty optional is success here: setCompleted() hands back a failure or nothing.
QString described(const std::optional<YarvoFailure> &failure)
{
    return failure ? described(*failure) : u"ok"_s;
}

// Tells success from failure only. A test that cares about what the agenda holds has to look into
// the variant itself.
QString described(const std::variant<YarvoMapper::Agenda, YarvoFailure> &result)
{
    if (const auto *failure = std::get_if<YarvoFailure>(&result))
        return described(*failure);
    return u"ok"_s;
}

const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");
// A fixed day, so that the date argument and the event ids built from it can be written out in the
// tests: both carry 2026-03-12.
const QDateTime today = LocalTime::at(berlin, u"2026-03-12 10:00"_s);

// Runs a test once with plain JSON answers and once with answers sent as an event stream, with the
// same expectations for both.
void addModes()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("json") << Mode::Json;
    QTest::newRow("event stream") << Mode::EventStream;
}

// The client under test against a fake service on a loopback server, with a token in the keyring.
struct Setup
{
    LoopbackHttpServer server;
    // Takes the server by reference, so the server must be declared before it.
    FakeYarvoService service { server };
    FakeSecretStore secrets;
    QNetworkAccessManager network;
    // Holds plain pointers to the network manager and the secrets above, which must outlive any
    // client made from it.
    YarvoClient::Options options;
    // Declared last and so destroyed first, while the server, the secrets and the network manager
    // it works with still exist.
    std::unique_ptr<YarvoClient> client;

    explicit Setup(Mode mode = Mode::Json)
    {
        service.mode = mode;
        secrets.items.insert(u"yarvo-token"_s, QString::fromUtf8(service.token));
        options.endpoint = service.endpoint();
        options.network = &network;
        options.secrets = &secrets;
        // Lets a request that gets stuck end after five seconds; tests that wait for the deadline
        // itself set a shorter one.
        options.limits.transfer.deadline = std::chrono::seconds(5);
    }

    // Builds the client from the options as they are now. A second call would replace the client
    // and end the references handed out before.
    YarvoClient &make()
    {
        client = std::make_unique<YarvoClient>(options);
        return *client;
    }

    // Makes the client on first use and keeps it, so a second call in the same test continues with
    // the session of the first. The wait runs an event loop until the answer is there, so a test
    // that must act in the meantime calls the client directly.
    QString agenda()
    {
        if (!client)
            make();
        return described(QCoro::waitFor(client->agenda(today, berlin)));
    }
};

} // namespace

// Each test, and each data row, starts with a fresh server and client. That is why literal request
// ids and names such as session-1 can be expected: the count begins anew every time.
class TestYarvoClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldHandshakeOnceAndNumberEveryRequest_data() { addModes(); }
    void shouldHandshakeOnceAndNumberEveryRequest()
    {
        QFETCH(Mode, mode);
        Setup setup(mode);
        setup.service.agenda = [](const JSONValue &) {
            return FakeYarvoService::textResult(
                value("{'events':[{'id':'e','title':'Call','start':'09:00','end':'09:30'}],"
                      "'tasks':[{'id':7,'title':'Write'}]}"));
        };
        YarvoClient &client = setup.make();

        // The first call brings the handshake with it; the second finds the session in place and
        // adds a single tools/call, which makes five messages in all.
        const auto first = QCoro::waitFor(client.agenda(today, berlin));
        const auto second = QCoro::waitFor(client.agenda(today, berlin));

        const auto *agenda = std::get_if<YarvoMapper::Agenda>(&first);
        QVERIFY(agenda);
        QCOMPARE(agenda->events.size(), 1);
        // The event's id joins the source, the service's id and the day, as in yarvo:e@2026-03-12;
        // a task's id has no day.
        QCOMPARE(agenda->events.first().id, u"yarvo:e@2026-03-12"_s);
        QCOMPARE(agenda->tasks.size(), 1);
        QCOMPARE(agenda->tasks.first().id, u"yarvo:7"_s);
        QVERIFY(std::holds_alternative<YarvoMapper::Agenda>(second));

        const QList<FakeYarvoService::Message> messages = setup.service.messages();
        QCOMPARE(setup.service.methods(),
            (QStringList {
                u"initialize"_s, u"notifications/initialized"_s, u"tools/list"_s, u"tools/call"_s, u"tools/call"_s }));
        // Compared byte for byte, so the alphabetical order of the keys and the lack of spaces are
        // part of the expectation.
        QCOMPARE(messages[0].raw,
            json("{'id':1,'jsonrpc':'2.0','method':'initialize','params':{'capabilities':{},"
                 "'clientInfo':{'name':'Kolvexa','version':'1'},'protocolVersion':'2025-03-26'}}"));
        // A notification has no id and uses up no number: initialize is 1, and the tool list after
        // it is 2.
        QCOMPARE(messages[1].raw, json("{'jsonrpc':'2.0','method':'notifications/initialized'}"));
        QCOMPARE(messages[2].raw, json("{'id':2,'jsonrpc':'2.0','method':'tools/list','params':{}}"));
        QCOMPARE(messages[3].raw,
            json("{'id':3,'jsonrpc':'2.0','method':'tools/call','params':{'arguments':{'date':'2026-03-12'},"
                 "'name':'get_agenda'}}"));
        QCOMPARE(messages[4].id(), 4.0);
        for (const FakeYarvoService::Message &message : messages) {
            QCOMPARE(message.headers.value("content-type"), "application/json");
            QCOMPARE(message.headers.value("accept"), "application/json, text/event-stream");
            QCOMPARE(message.headers.value("authorization"), "Bearer " + setup.service.token);
        }
        // The session's name comes with the answer to initialize, so that request cannot carry it;
        // the notification and what follows must.
        QCOMPARE(messages[0].sessionID(), std::nullopt);
        for (qsizetype i = 1; i < messages.size(); ++i)
            QCOMPARE(messages[i].sessionID(), std::optional<QByteArray>("session-1"));
    }

    // Each row gives the tools the service declares and the exact arguments the client must then
    // send for a completion, a reopening and an agenda.
    void shouldUseTheArgumentNamesTheServiceDeclared_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QByteArray>("tools"); // empty: the tool list fails
        QTest::addColumn<QString>("sourceKey");
        QTest::addColumn<QByteArray>("completion");
        QTest::addColumn<QByteArray>("reopening");
        QTest::addColumn<QByteArray>("agenda");

        for (const auto &[mode, name] : { std::pair(Mode::Json, "json"), std::pair(Mode::EventStream, "stream") }) {
            QTest::addRow("%s: declared id and completed", name)
                << mode
                << json("[{'name':'complete_task','inputSchema':{'properties':{'id':{},'completed':{}}}},"
                        "{'name':'get_agenda','inputSchema':{'properties':{'date':{}}}}]")
                << u"yarvo:42"_s << json("{'completed':true,'id':'42'}") << json("{'completed':false,'id':'42'}")
                << json("{'date':'2026-03-12'}");
            // With no declared completed, the completion leaves the flag out, but the reopening
            // still sends false: without it the two calls would look the same. The declared done
            // is not used. get_agenda is missing from this list, and the date is sent all the
            // same.
            QTest::addRow("%s: task_id without completed", name)
                << mode << json("[{'name':'complete_task','inputSchema':{'properties':{'task_id':{},'done':{}}}}]")
                << u"yarvo:42"_s << json("{'task_id':'42'}") << json("{'completed':false,'task_id':'42'}")
                << json("{'date':'2026-03-12'}");
            // The source key is cut at its first colon only, so yarvo:a:b gives the id a:b. Here
            // get_agenda is declared without a date property, and so the date is left out.
            QTest::addRow("%s: taskId, agenda without date", name)
                << mode
                << json("[{'name':'complete_task','inputSchema':{'properties':{'taskId':{},'completed':{}}}},"
                        "{'name':'get_agenda','inputSchema':{'type':'object'}}]")
                << u"yarvo:a:b"_s << json("{'completed':true,'taskId':'a:b'}")
                << json("{'completed':false,'taskId':'a:b'}") << json("{}");
            // Without a tool list the client falls back to id, a completion without the flag, and
            // an agenda with the date. A key with no colon gives an empty id.
            QTest::addRow("%s: tool list fails", name)
                << mode << QByteArray() << u"nocolon"_s << json("{'id':''}") << json("{'completed':false,'id':''}")
                << json("{'date':'2026-03-12'}");
        }
    }
    void shouldUseTheArgumentNamesTheServiceDeclared()
    {
        QFETCH(Mode, mode);
        QFETCH(QByteArray, tools);
        QFETCH(QString, sourceKey);
        QFETCH(QByteArray, completion);
        QFETCH(QByteArray, reopening);
        QFETCH(QByteArray, agenda);
        Setup setup(mode);
        if (tools.isEmpty()) {
            // Fails only the tool list. The three calls below must still succeed, so this failure
            // may not end the handshake.
            setup.service.intercept = [](const FakeYarvoService::Message &message) -> std::optional<Response> {
                if (message.method() == "tools/list"_L1)
                    return Response::withStatus(500);
                // No value means that the fake service answers the message itself.
                return std::nullopt;
            };
        } else {
            setup.service.tools = *value(tools).array();
        }
        // Collects the arguments of both tools in one list, so the comparison at the end also
        // checks the order of the calls.
        QList<QByteArray> arguments;
        setup.service.complete = [&arguments](const JSONValue &args) {
            arguments.append(args.encoded().bytes);
            return FakeYarvoService::textResult(JSONValue::Object {});
        };
        setup.service.agenda = [&arguments](const JSONValue &args) {
            arguments.append(args.encoded().bytes);
            // An empty object is enough for a good answer: an agenda with neither events nor tasks
            // is a success.
            return FakeYarvoService::textResult(JSONValue::Object {});
        };
        YarvoClient &client = setup.make();

        QCOMPARE(described(QCoro::waitFor(client.setCompleted(sourceKey, true))), u"ok"_s);
        QCOMPARE(described(QCoro::waitFor(client.setCompleted(sourceKey, false))), u"ok"_s);
        // Goes through the client made above, so the tool list read in its handshake serves this
        // call too.
        QCOMPARE(setup.agenda(), u"ok"_s);

        QCOMPARE(arguments, (QList<QByteArray> { completion, reopening, agenda }));
    }

    // The answers use id 3 because the agenda call is the third numbered request, after initialize
    // (1) and tools/list (2). An answer with another id is not the one waited for.
    void shouldReportWhatWentWrong_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray plain = "application/json";
        const QByteArray stream = "text/event-stream";
        QTest::newRow("not JSON") << 200 << plain << QByteArray("{'id':") << u"invalidResponse"_s;
        // The client has to pick the element with id 3 from the array and pass over the
        // notification and the answer with id 4.
        QTest::newRow("batch holding the answer")
            << 200 << plain
            << json("[{'jsonrpc':'2.0','method':'notifications/message'},{'jsonrpc':'2.0','id':4,'result':{}},"
                    "{'jsonrpc':'2.0','id':3,'result':{'content':[{'type':'text','text':'{}'}]}}]")
            << u"ok"_s;
        // The mere presence of error counts, even as null and beside a result; what is missing
        // becomes code 0 and an empty message.
        QTest::newRow("error null") << 200 << plain << json("{'jsonrpc':'2.0','id':3,'error':null,'result':{}}")
                                    << u"rpc(code: 0, message: \"\")"_s;
        // The call itself succeeds at the JSON-RPC level; isError marks the tool's own failure,
        // and its message is taken from the text content.
        QTest::newRow("tool failure") << 200 << stream
                                      << json("data: {'jsonrpc':'2.0','id':3,'result':{'isError':true,"
                                              "'content':[{'type':'text','text':'calendar locked'}]}}\n\n")
                                      << u"tool(\"calendar locked\")"_s;
        // The text decodes as JSON, but an agenda has to be an object, so an array is refused.
        QTest::newRow("payload not an object")
            << 200 << plain << json("{'id':3,'result':{'content':[{'type':'text','text':'[1]'}]}}")
            << u"invalidResponse"_s;
        // The first data line breaks off in the middle of an object, and the second would not
        // close it even if the two were joined.
        QTest::newRow("stream: a data line that is not JSON")
            << 200 << stream << json("data: {'id':3,'result':\ndata: {}\n\n") << u"invalidResponse"_s;
        QTest::newRow("stream: error null")
            << 200 << stream << json("data: {'jsonrpc':'2.0','id':3,'error':null,'result':{}}\n\n")
            << u"rpc(code: 0, message: \"\")"_s;
        // Here the only event answers request 2, and the body ends with request 3 still open.
        QTest::newRow("stream ends without the answer")
            << 200 << stream << json("data: {'id':2,'result':{}}\n\n") << u"invalidResponse"_s;
        QTest::newRow("redirect is not followed") << 302 << QByteArray() << QByteArray() << u"http(302)"_s;
        QTest::newRow("server error") << 503 << QByteArray() << QByteArray() << u"http(503)"_s;
        QTest::newRow("401") << 401 << QByteArray() << QByteArray() << u"unauthorized"_s;
        QTest::newRow("403") << 403 << QByteArray() << QByteArray() << u"unauthorized"_s;
        // 70,000 characters exceed the limit of 65,536 bytes (64 * 1024) that the test sets for a
        // body.
        QTest::newRow("body over the limit")
            << 200 << plain << "{\"id\":3,\"result\":\"" + QByteArray(70'000, 'x') + "\"}" << u"invalidResponse"_s;
        // 5,000 characters exceed the line limit of 4,096 bytes but stay far below the body limit,
        // so it is the line limit that is tested.
        QTest::newRow("stream line over the limit")
            << 200 << stream << "data: {\"id\":3,\"result\":\"" + QByteArray(5'000, 'x') + "\"}\n\n"
            << u"invalidResponse"_s;
    }
    void shouldReportWhatWentWrong()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Setup setup;
        setup.options.limits.transfer.maxBodyBytes = 64 * 1024;
        setup.options.limits.transfer.maxLineBytes = 4 * 1024;
        // Only the tool call gets the row's answer; the handshake runs as usual, which keeps the
        // request id at 3.
        setup.service.intercept = [&](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() != "tools/call"_L1)
                return std::nullopt;
            Response response { status, {}, body };
            if (!contentType.isEmpty())
                response.headers.append({ "Content-Type", contentType });
            // Points back at the same server, so that a redirect that was followed would show up
            // among the recorded requests with a path other than /mcp.
            if (status == 302)
                response.headers.append({ "Location", setup.server.url(u"/elsewhere"_s).toEncoded() });
            return response;
        };

        QCOMPARE(setup.agenda(), expected);
        // A redirect is not followed.
        for (const LoopbackHttpServer::Request &request : setup.server.requests())
            QCOMPARE(request.target, QByteArray("/mcp"));
    }

    void shouldTakeAStreamedAnswerWithoutWaitingForItsEnd()
    {
        Setup setup(Mode::EventStream);
        setup.service.intercept = [](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() != "tools/call"_L1)
                return std::nullopt;
            // Sends a progress notification first and leaves the answer open. The notification has
            // no id and must not be taken for the result.
            return Response::stream("text/event-stream",
                json("data: {'jsonrpc':'2.0','method':'notifications/progress','params':{'progress':1}}\n\n"));
        };
        YarvoClient &client = setup.make();
        std::optional<std::variant<YarvoMapper::Agenda, YarvoFailure>> result;
        // Waiting for the call here would block the test, which has to send the answer itself; the
        // result is stored when it comes.
        QCoro::connect(client.agenda(today, berlin), this, [&result](auto &&r) { result = std::move(r); });
        QTRY_COMPARE(setup.server.streams().size(), 1);
        const auto stream = setup.server.streams().first();

        // The answer arrives in pieces, cut inside a line, with a raw U+2028 in a task's title.
        const QByteArray answer = json(
            "event: message\r\ndata: {'jsonrpc':'2.0','id':3,'result':{'content':[{'type':"
            "'text','text':'{\\'tasks\\':[{\\'id\\':\\'t\\',\\'title\\':\\'one\xe2\x80\xa8two\\'}]}'}]}}\r\n\r\n");
        // The first 30 bytes are the event line (16 with its line end) and 14 bytes of the data
        // line, so the cut falls inside the word jsonrpc.
        stream->send(answer.left(30));
        QTest::qWait(0);
        QVERIFY(!result);
        stream->send(answer.mid(30));

        // The test never ends the stream, so a result can only come from the event itself and not
        // from the end of the body.
        QTRY_VERIFY(result);
        const auto *agenda = std::get_if<YarvoMapper::Agenda>(&*result);
        QVERIFY(agenda);
        QCOMPARE(agenda->tasks.size(), 1);
        // U+2028 is a line separator in Unicode, but in an event stream only CR and LF end a line.
        // A client that split the text there would cut the JSON in two.
        QCOMPARE(agenda->tasks.first().title, u"one\u2028two"_s);
        // The client let go of the stream it no longer needs.
        QTRY_VERIFY(!stream->isOpen());
    }

    void shouldGiveUpOnAStreamThatNeverAnswers()
    {
        Setup setup(Mode::EventStream);
        setup.options.limits.transfer.deadline = std::chrono::milliseconds(300);
        setup.service.intercept = [](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() != "tools/call"_L1)
                return std::nullopt;
            return Response::stream("text/event-stream", ": keep-alive\n\n");
        };
        YarvoClient &client = setup.make();
        std::optional<std::variant<YarvoMapper::Agenda, YarvoFailure>> result;
        QCoro::connect(client.agenda(today, berlin), this, [&result](auto &&r) { result = std::move(r); });
        QTRY_COMPARE(setup.server.streams().size(), 1);
        // Announced before the polling below, because the deadline strikes during it; a message
        // announced but never logged fails the test. Each poll sends another comment line first
        // and then looks for a result.
        QTest::ignoreMessage(QtCriticalMsg, "yarvo request failed: 4");

        // Comment lines keep the connection busy, so only the deadline ends the request.
        QTRY_VERIFY_WITH_TIMEOUT((setup.server.streams().first()->send(": still here\n\n"), result.has_value()), 5000);
        QCOMPARE(described(std::get<YarvoFailure>(*result)), u"unreachable"_s);
        QTRY_VERIFY(!setup.server.streams().first()->isOpen());
    }

    // A keyring that holds its prompt open costs one pass the task service, not the pass itself;
    // the next pass asks again.
    void shouldGiveUpOnAKeyringThatDoesNotAnswer()
    {
        Setup setup;
        // Limits the wait for the token alone; the transfer deadline of five seconds is not what
        // ends this call.
        setup.options.limits.keyring = std::chrono::milliseconds(200);
        setup.secrets.holding = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^the keyring did not answer in time"_s));
        QCOMPARE(setup.agenda(), u"unreachable"_s);
        // The token is needed for the first request, so nothing has been sent yet.
        QCOMPARE(setup.service.methods().count(u"initialize"_s), 0);
        setup.secrets.release();
        // The same client succeeds now, so the failed wait must not leave it stuck or make it
        // remember that there is no token.
        QCOMPARE(setup.agenda(), u"ok"_s);
    }

    void shouldStartANewSessionWhenTheServiceForgotItsOwn_data() { addModes(); }
    void shouldStartANewSessionWhenTheServiceForgotItsOwn()
    {
        QFETCH(Mode, mode);
        Setup setup(mode);
        QCOMPARE(setup.agenda(), u"ok"_s);

        // The service forgets session-1, but the client learns of it only from the answer to its
        // next call.
        setup.service.restart();
        QCOMPARE(setup.agenda(), u"ok"_s);

        // Skips the four messages of the first agenda. The next call goes out with the old
        // session, is turned down, and is repeated after a full handshake.
        QCOMPARE(setup.service.methods().mid(4),
            (QStringList {
                u"tools/call"_s, u"initialize"_s, u"notifications/initialized"_s, u"tools/list"_s, u"tools/call"_s }));
        const QList<FakeYarvoService::Message> messages = setup.service.messages();
        QCOMPARE(messages[4].sessionID(), std::optional<QByteArray>("session-1"));
        // The new initialize must not carry the session that was just lost.
        QCOMPARE(messages[5].sessionID(), std::nullopt);
        QCOMPARE(messages[8].sessionID(), std::optional<QByteArray>("session-2"));
        // Ids go on counting across sessions: the refused call was 4, the new initialize 5, the
        // tool list 6 and the repeated call 7.
        QCOMPARE(messages[8].id(), 7.0);
        QCOMPARE(messages[8].params(), messages[4].params());
    }

    void shouldRepeatACallOnlyOnce()
    {
        Setup setup;
        QCOMPARE(setup.agenda(), u"ok"_s);
        // Set only after a good call, so that the 404 meets a client with a session and is taken
        // as a forgotten one.
        setup.service.intercept = [](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() == "tools/call"_L1)
                return Response::withStatus(404);
            return std::nullopt;
        };

        QCOMPARE(setup.agenda(), u"http(404)"_s);
        // One handshake for the first agenda and one after the 404. The repeated call gets a 404
        // too, and that one is reported.
        QCOMPARE(setup.service.methods().count(u"initialize"_s), 2);
    }

    void shouldNotRepeatA404OfTheFirstHandshake()
    {
        Setup setup;
        setup.service.intercept = [](const FakeYarvoService::Message &) { return Response::withStatus(404); };

        QCOMPARE(setup.agenda(), u"http(404)"_s);
        // With no session yet there is none to renew, so the 404 is reported after a single
        // request.
        QCOMPARE(setup.service.methods(), QStringList { u"initialize"_s });
    }

    void shouldStartTheNextHandshakeWithoutAnEndedSession()
    {
        Setup setup;
        // The hook holds this by reference, so clearing it further down brings the service back
        // without a new hook.
        bool failNotification = true;
        setup.service.intercept = [&](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (failNotification && message.method() == "notifications/initialized"_L1)
                return Response::withStatus(500);
            return std::nullopt;
        };
        // By now initialize has given out session-1, but the handshake fails at its second step
        // and the call reports that status.
        QCOMPARE(setup.agenda(), u"http(500)"_s);

        failNotification = false;
        QCOMPARE(setup.agenda(), u"ok"_s);

        const QList<FakeYarvoService::Message> messages = setup.service.messages();
        // Messages 0 and 1 belong to the failed handshake. The next call starts over from
        // initialize instead of going on with session-1.
        QCOMPARE(messages[2].method(), u"initialize"_s);
        QCOMPARE(messages[2].sessionID(), std::nullopt);
        QCOMPARE(messages[3].sessionID(), std::optional<QByteArray>("session-2"));
    }

    void shouldShareOneHandshakeBetweenCallers()
    {
        Setup setup;
        YarvoClient &client = setup.make();
        std::optional<std::variant<YarvoMapper::Agenda, YarvoFailure>> agenda;
        // The outer optional says whether the call has ended, the inner one whether it failed.
        std::optional<std::optional<YarvoFailure>> completion;

        // Both calls start before the event loop runs again, so the second one comes while the
        // first one's handshake is still under way and has to wait for it.
        QCoro::connect(client.agenda(today, berlin), this, [&agenda](auto &&r) { agenda = std::move(r); });
        QCoro::connect(client.setCompleted(u"yarvo:1"_s, true), this, [&completion](auto &&r) { completion = r; });

        QTRY_VERIFY(agenda && completion);
        QCOMPARE(described(*agenda), u"ok"_s);
        QCOMPARE(described(*completion), u"ok"_s);
        QCOMPARE(setup.service.methods().count(u"initialize"_s), 1);
        QCOMPARE(setup.service.methods().count(u"tools/call"_s), 2);
    }

    // Both a caller that started the handshake and one that waits for it: when the client goes,
    // each learns at once that the service is out of reach, and what was under way lets go of
    // the client (the sanitizers watch the keyring's late answer and the open answers).
    void shouldEndItsRequestsWhenItGoes_data()
    {
        QTest::addColumn<QString>("heldAt");
        // The number of answers the server holds open at that point: none while the token is
        // awaited, one for the shared initialize, and two once each caller has sent its tool call.
        QTest::addColumn<int>("openAnswers");
        QTest::newRow("keyring") << u"keyring"_s << 0;
        QTest::newRow("handshake") << u"initialize"_s << 1;
        QTest::newRow("tool call") << u"tools/call"_s << 2;
    }
    void shouldEndItsRequestsWhenItGoes()
    {
        QFETCH(QString, heldAt);
        QFETCH(int, openAnswers);
        Setup setup(Mode::EventStream);
        setup.secrets.holding = heldAt == "keyring"_L1;
        // In the keyring row this matches no method, so there only the held secret stops the
        // calls.
        setup.service.intercept = [heldAt](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() != heldAt)
                return std::nullopt;
            return Response::stream("text/event-stream");
        };
        YarvoClient &client = setup.make();
        std::optional<std::variant<YarvoMapper::Agenda, YarvoFailure>> agenda;
        std::optional<std::optional<YarvoFailure>> completion;
        QCoro::connect(client.agenda(today, berlin), this, [&agenda](auto &&r) { agenda = std::move(r); });
        QCoro::connect(client.setCompleted(u"yarvo:1"_s, true), this, [&completion](auto &&r) { completion = r; });
        // Makes sure that the requests have reached the point where they are held before the
        // client goes.
        QTRY_COMPARE(setup.server.streams().size(), openAnswers);

        // Ends the client with both calls pending; the reference taken above must not be used from
        // here on.
        setup.client.reset();

        // A plain check without waiting: both results must be there when the destructor returns,
        // before the event loop runs again.
        QVERIFY(agenda && completion);
        QCOMPARE(described(*agenda), u"unreachable"_s);
        QCOMPARE(described(*completion), u"unreachable"_s);
        // Answers the token request after its client is gone; in the other rows nothing is held
        // back.
        setup.secrets.release();
        for (const auto &stream : setup.server.streams())
            QTRY_VERIFY(!stream->isOpen());
        QCOMPARE(setup.service.methods().count(u"initialize"_s), openAnswers > 0 ? 1 : 0);
    }

    void shouldSendNothingItCannotTrust_data()
    {
        QTest::addColumn<bool>("token");
        // The user ids that own the listener. No value at all means that they could not be found
        // out, which is treated like a foreign owner.
        QTest::addColumn<std::optional<QList<uint>>>("owners");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no token") << false << std::optional<QList<uint>>(QList<uint> { 1000 }) << u"notConnected"_s;
        // One foreign owner is enough to stop the request, even with the user's own id in the
        // list.
        QTest::newRow("a listener of another user")
            << true << std::optional<QList<uint>>(QList<uint> { 1000, 4242 }) << u"unreachable"_s;
        QTest::newRow("tables unreadable") << true << std::optional<QList<uint>>() << u"unreachable"_s;
        QTest::newRow("the user and root") << true << std::optional<QList<uint>>(QList<uint> { 1000, 0 }) << u"ok"_s;
    }
    void shouldSendNothingItCannotTrust()
    {
        QFETCH(bool, token);
        QFETCH(std::optional<QList<uint>>, owners);
        QFETCH(QString, expected);
        Setup setup;
        if (!token)
            setup.secrets.items.clear();
        // A made-up user id, so the rows do not depend on who runs the tests.
        setup.options.user = 1000;
        setup.options.listenerOwners = [owners](const QString &host, quint16 port) {
            Q_UNUSED(host);
            Q_UNUSED(port);
            return owners;
        };
        // Only these rows announce the warning, since the test would fail if an announced warning
        // never came. The row without a token reports notConnected and is not expected to log it.
        if (expected == "unreachable"_L1)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^yarvo request not sent: "_s));

        QCOMPARE(setup.agenda(), expected);
        // Even initialize counts: in the refused rows the server must not have seen a single
        // request.
        QCOMPARE(setup.server.requests().isEmpty(), expected != "ok"_L1);
    }

    void shouldFindTheUserBehindItsOwnListener()
    {
        LoopbackHttpServer server;
        const auto port = quint16(server.baseUrl().port());

        // Reads the real owners, where the test above supplies them. The listener belongs to this
        // process, so exactly one id, that of the current user, must come back.
        const std::optional<QList<uint>> owners = ListenerOwners::read(u"127.0.0.1"_s, port);

        QVERIFY(owners);
        QCOMPARE(*owners, QList<uint> { uint(::getuid()) });
    }

    void shouldSendNothingOffTheLoopbackInterface()
    {
        Setup setup;
        // Expecting this message shows that the client refused the endpoint itself; an unreachable
        // host would give the same result text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^yarvo endpoint refused"_s));
        setup.options.endpoint = QUrl(u"http://192.0.2.1:24680/mcp"_s);

        QCOMPARE(setup.agenda(), u"unreachable"_s);
    }

    void shouldFindNobodyListening()
    {
        Setup setup;
        QTcpServer closed;
        // Listens for a moment to get a free port from the system, which after closing has no
        // listener.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The port has to be read before close(), since a closed server reports port 0.
        setup.options.endpoint = QUrl(u"http://127.0.0.1:%1/mcp"_s.arg(closed.serverPort()));
        closed.close();
        QTest::ignoreMessage(QtCriticalMsg, "yarvo request failed: 1");

        QCOMPARE(setup.agenda(), u"unreachable"_s);
    }
};

} // namespace tst_yarvoclient

// The tests need an event loop for sockets and timers but no window system, so the application is
// made without a GUI.
QTEST_GUILESS_MAIN(tst_yarvoclient::TestYarvoClient)
#include "tst_yarvoclient.moc"
