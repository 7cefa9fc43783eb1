/*
 * Answers JSON-RPC requests on one path of a loopback HTTP server, as a tool service with
 * sessions. A request passes `intercept`, the bearer token check and the session check before its
 * method is dispatched; `initialize` skips the session check because it issues the session. Tool
 * calls go to the replaceable `agenda` and `complete` handlers. What was received is not stored
 * here: `messages()` parses it anew from the server's own record.
 */
#include "FakeYarvoService.h"

using namespace Qt::StringLiterals;

namespace {

// Undecodable bytes become a default value, so such a message has an empty method name instead of
// stopping the test.
JSONValue parse(const QByteArray &bytes)
{
    auto decoded = JSONValue::decode(bytes);
    return decoded ? *decoded.value : JSONValue();
}

// Declares each property as a string, `completed` included.
JSONValue schema(const QStringList &properties)
{
    JSONValue::Object declared;
    for (const QString &name : properties)
        declared.insert(name, JSONValue::Object { { u"type"_s, u"string"_s } });
    return JSONValue::Object { { u"type"_s, u"object"_s }, { u"properties"_s, declared } };
}

} // namespace

QString FakeYarvoService::Message::method() const
{
    return body[u"method"_s].value_or(JSONValue()).string().value_or(QString());
}

std::optional<double> FakeYarvoService::Message::id() const
{
    const auto value = body[u"id"_s];
    return value ? value->number() : std::nullopt;
}

std::optional<QByteArray> FakeYarvoService::Message::sessionID() const
{
    // A missing header must stay distinct from an unknown session: `handle()` answers the first
    // with 400 and the second with 404.
    const auto it = headers.constFind("mcp-session-id");
    if (it == headers.cend())
        return std::nullopt;
    return *it;
}

JSONValue FakeYarvoService::Message::params() const
{
    return body[u"params"_s].value_or(JSONValue());
}

FakeYarvoService::FakeYarvoService(LoopbackHttpServer &server, QByteArray path)
    : tools(defaultTools())
    , m_server(server)
    , m_path(std::move(path))
{
    agenda = [](const JSONValue &) { return textResult(JSONValue::Object { { u"events"_s, JSONValue::Array {} } }); };
    complete = [](const JSONValue &) { return textResult(JSONValue::Object { { u"ok"_s, true } }); };
    // The route captures `this`, so this object must outlive any request the server may still pass
    // to it.
    m_server.route("POST", m_path, [this](const LoopbackHttpServer::Request &request) { return handle(request); });
}

QUrl FakeYarvoService::endpoint() const
{
    return m_server.url(QString::fromUtf8(m_path));
}

void FakeYarvoService::restart()
{
    // Earlier session ids now get 404 until the client initializes again. The counter goes on, so
    // after "session-1" the next id is "session-2" and an old id never becomes valid again.
    m_sessions.clear();
}

QList<FakeYarvoService::Message> FakeYarvoService::messages() const
{
    QList<Message> result;
    for (const auto &request : m_server.requests()) {
        // Only the path is compared, neither the HTTP method nor how the request was answered.
        if (request.target == m_path)
            result.append({ parse(request.body), request.body, request.headers });
    }
    return result;
}

QStringList FakeYarvoService::methods() const
{
    QStringList result;
    for (const Message &message : messages())
        result.append(message.method());
    return result;
}

JSONValue FakeYarvoService::textResult(const JSONValue &payload)
{
    // The payload travels as JSON text inside a string, so a client has to decode twice: the
    // response first, then `text`.
    return JSONValue::Object { { u"content"_s,
        JSONValue::Array { JSONValue::Object {
            { u"type"_s, u"text"_s }, { u"text"_s, QString::fromUtf8(payload.encoded().bytes) } } } } };
}

LoopbackHttpServer::Response FakeYarvoService::answer(
    Mode mode, const JSONValue &message, const std::optional<QByteArray> &session)
{
    const QByteArray json = message.encoded().bytes;
    // The same message goes out either as a plain JSON body or as a single server-sent event,
    // which the blank line at the end completes.
    LoopbackHttpServer::Response response = mode == Mode::Json
        ? LoopbackHttpServer::Response::ok(json, "application/json")
        : LoopbackHttpServer::Response::ok("event: message\ndata: " + json + "\n\n", "text/event-stream");
    if (session)
        response.headers.append({ "Mcp-Session-Id", *session });
    return response;
}

JSONValue::Array FakeYarvoService::defaultTools()
{
    return {
        JSONValue::Object { { u"name"_s, u"get_agenda"_s }, { u"inputSchema"_s, schema({ u"date"_s }) } },
        JSONValue::Object {
            { u"name"_s, u"complete_task"_s }, { u"inputSchema"_s, schema({ u"id"_s, u"completed"_s }) } },
    };
}

LoopbackHttpServer::Response FakeYarvoService::handle(const LoopbackHttpServer::Request &request)
{
    const Message message { parse(request.body), request.body, request.headers };
    // Runs before the token and session checks, so a test can replace any answer. An empty result
    // lets the request continue as usual.
    if (intercept) {
        if (auto response = intercept(message))
            return *response;
    }
    if (request.headers.value("authorization") != "Bearer " + token)
        return LoopbackHttpServer::Response::withStatus(401);

    const QString method = message.method();
    const std::optional<double> id = message.id();
    // Echoes the request's numeric id so that the client can pair the answer with it; without one,
    // the id is 0.
    const auto reply = [&](const JSONValue &result, const std::optional<QByteArray> &session = std::nullopt) {
        return answer(mode,
            JSONValue::Object { { u"jsonrpc"_s, u"2.0"_s }, { u"id"_s, id.value_or(0) }, { u"result"_s, result } },
            session);
    };

    if (method == "initialize"_L1) {
        const QByteArray session = "session-" + QByteArray::number(++m_sessionsIssued);
        m_sessions.insert(session);
        return reply(
            JSONValue::Object { { u"protocolVersion"_s, u"2025-03-26"_s },
                { u"capabilities"_s, JSONValue::Object { { u"tools"_s, JSONValue::Object {} } } },
                { u"serverInfo"_s, JSONValue::Object { { u"name"_s, u"yarvo"_s }, { u"version"_s, u"1"_s } } } },
            session);
    }
    const std::optional<QByteArray> session = message.sessionID();
    if (!session)
        return LoopbackHttpServer::Response::withStatus(400);
    if (!m_sessions.contains(*session))
        return LoopbackHttpServer::Response::withStatus(404);
    // A notification expects no JSON-RPC result, so it gets a bare 202.
    if (method == "notifications/initialized"_L1)
        return LoopbackHttpServer::Response::withStatus(202);
    if (method == "tools/list"_L1)
        return reply(JSONValue::Object { { u"tools"_s, tools } });
    if (method == "tools/call"_L1)
        return reply(callTool(message.params()));
    // An unknown method is a JSON-RPC error in the body, not an HTTP error status.
    return answer(mode,
        JSONValue::Object { { u"jsonrpc"_s, u"2.0"_s }, { u"id"_s, id.value_or(0) },
            { u"error"_s, JSONValue::Object { { u"code"_s, -32601 }, { u"message"_s, u"Method not found"_s } } } });
}

JSONValue FakeYarvoService::callTool(const JSONValue &params) const
{
    const QString name = params[u"name"_s].value_or(JSONValue()).string().value_or(QString());
    const JSONValue arguments = params[u"arguments"_s].value_or(JSONValue());
    if (name == "get_agenda"_L1)
        return agenda(arguments);
    if (name == "complete_task"_L1)
        return complete(arguments);
    // An unknown or missing tool name still yields a JSON-RPC result, marked by `isError`, unlike
    // the error for an unknown method.
    return JSONValue::Object { { u"isError"_s, true },
        { u"content"_s,
            JSONValue::Array { JSONValue::Object { { u"type"_s, u"text"_s }, { u"text"_s, u"unknown tool"_s } } } } };
}
