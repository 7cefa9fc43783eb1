#pragma once

// A small MCP service on a loopback server, as the task service speaks it: sessions handed out by
// "initialize" in the "Mcp-Session-Id" header, 404 for a session it does not know, a tool list,
// and the two tools the client calls. It answers in plain JSON or as an event stream, and a test
// can take over any answer.

#include "LoopbackHttpServer.h"
#include "support/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class FakeYarvoService
{
public:
    enum class Mode { Json, EventStream };

    // One message the service received, with the header fields it came with.
    struct Message
    {
        JSONValue body;
        QByteArray raw;
        QMap<QByteArray, QByteArray> headers; // names lower-cased

        QString method() const;
        std::optional<double> id() const;
        std::optional<QByteArray> sessionID() const;
        JSONValue params() const;
    };

    // Answers a message in place of the service; nothing lets the service answer.
    using Intercept = std::function<std::optional<LoopbackHttpServer::Response>(const Message &)>;
    // The result of a tool call, from its arguments.
    using Tool = std::function<JSONValue(const JSONValue &arguments)>;

    explicit FakeYarvoService(LoopbackHttpServer &server, QByteArray path = "/mcp");

    QUrl endpoint() const;

    Mode mode = Mode::Json;
    QByteArray token = "secret-token";
    JSONValue::Array tools; // the "tools" of the tool list
    Tool agenda; // "get_agenda"
    Tool complete; // "complete_task"
    Intercept intercept;

    // Forgets every session, as a restarted service does.
    void restart();

    QList<Message> messages() const;
    QStringList methods() const;

    // A tool result whose one text block holds the payload as JSON.
    static JSONValue textResult(const JSONValue &payload);
    // An answer message framed for the mode, with the session header when one is given.
    static LoopbackHttpServer::Response answer(
        Mode mode, const JSONValue &message, const std::optional<QByteArray> &session = std::nullopt);
    // The default tool list: "get_agenda" with "date", "complete_task" with "id" and "completed".
    static JSONValue::Array defaultTools();

private:
    LoopbackHttpServer::Response handle(const LoopbackHttpServer::Request &request);
    JSONValue callTool(const JSONValue &params) const;

    LoopbackHttpServer &m_server;
    QByteArray m_path;
    QSet<QByteArray> m_sessions;
    int m_sessionsIssued = 0;
};
