/*
 * Serves HTTP from Qt socket signals, with no thread of its own, so the event loop has to run
 * while a client waits. Each accepted socket gets a buffer that grows until a whole request is in;
 * the request is then recorded, matched against the routes and answered on the same socket. A
 * plain answer is written with its length and the socket closed, a stalled one is left open, and a
 * streamed one is handed to a Stream that the test drives afterwards.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

namespace {

// A code without an entry gets the word "Status", so a test can answer with any number and the
// status line stays complete.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// Borrows the socket, which deletes itself after disconnecting; the buffer holds the bytes of a
// request that is still arriving.
struct LoopbackHttpServer::Connection
{
    QTcpSocket *socket = nullptr;
    QByteArray buffer;
};

LoopbackHttpServer::Response LoopbackHttpServer::Response::ok(QByteArray body, QByteArray contentType)
{
    return { 200, { { "Content-Type", std::move(contentType) } }, std::move(body) };
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::redirect(int status, const QByteArray &location)
{
    return { status, { { "Location", location } }, {} };
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::withStatus(int code)
{
    return { code, {}, {} };
}

// The first piece travels as the body and becomes the first chunk; when it is empty, only the head
// goes out.
LoopbackHttpServer::Response LoopbackHttpServer::Response::stream(QByteArray contentType, QByteArray firstPiece)
{
    Response response { 200, { { "Content-Type", std::move(contentType) } }, std::move(firstPiece) };
    response.streamed = true;
    return response;
}

// A chunk is its size in hexadecimal, a line break, the bytes and another line break: 26 bytes are
// announced as "1a". An empty piece is dropped because a chunk of size zero would end the body.
void LoopbackHttpServer::Stream::send(const QByteArray &piece)
{
    if (!isOpen() || piece.isEmpty())
        return;
    m_socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
}

void LoopbackHttpServer::Stream::end()
{
    if (!isOpen())
        return;
    m_socket->write("0\r\n\r\n");
    // Closes only after the pending bytes are written. The socket leaves the connected state here,
    // so a later send or end does nothing.
    m_socket->disconnectFromHost();
}

bool LoopbackHttpServer::Stream::isOpen() const
{
    // The guarded pointer turns null once the socket is deleted, so a Stream may be kept longer
    // than its connection.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::stalled(QByteArray bodyStart)
{
    Response response = ok(std::move(bodyStart), "application/json");
    response.stallAfterBody = true;
    return response;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // Port 0 lets the system pick a free port, which baseUrl() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server.close();
}

bool LoopbackHttpServer::isListening() const
{
    return m_server.isListening();
}

QUrl LoopbackHttpServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server.serverPort());
    return url;
}

QUrl LoopbackHttpServer::url(const QString &pathAndQuery) const
{
    return baseUrl().resolved(QUrl(pathAndQuery));
}

void LoopbackHttpServer::route(const QByteArray &method, const QByteArray &target, Response response)
{
    // The explicit Handler picks the other overload; the lambda returns a fresh copy of the
    // response for each request.
    route(method, target, Handler([response = std::move(response)](const Request &) { return response; }));
}

void LoopbackHttpServer::route(const QByteArray &method, const QByteArray &target, Handler handler)
{
    m_routes.insert({ method, target }, std::move(handler));
}

const QList<LoopbackHttpServer::Request> &LoopbackHttpServer::requests() const
{
    return m_requests;
}

const QList<std::shared_ptr<LoopbackHttpServer::Stream>> &LoopbackHttpServer::streams() const
{
    return m_streams;
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The connection's buffer lives as long as the slot that holds it, that is as long as the socket.
        auto connection = std::make_shared<Connection>(Connection { socket, {} });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { readFrom(connection.get()); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Runs on each arrival of data and parses from the start of the buffer, returning without effect
// until the request is complete.
void LoopbackHttpServer::readFrom(Connection *connection)
{
    connection->buffer += connection->socket->readAll();
    const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    // Splitting at the line feed leaves a carriage return on each line, which the trimming
    // removes.
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines with no colon, or with nothing before it, are skipped. A repeated field keeps its
        // last value.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with the header end at 100 and a length of 20, 124
    // bytes must be there.
    if (connection->buffer.size() < headerEnd + 4 + length)
        return;
    request.body = connection->buffer.mid(headerEnd + 4, length);
    connection->buffer.clear();
    // Recorded before the handler runs, so requests() already includes this one inside a handler,
    // and unmatched requests are kept too.
    m_requests.append(request);

    const Response response = answer(request);
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    if (response.streamed) {
        bytes += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        connection->socket->write(bytes);
        // The head is written before the first chunk, and the socket is left open for the test to
        // end.
        auto stream = std::make_shared<Stream>(connection->socket);
        stream->send(response.body);
        m_streams.append(stream);
        return;
    }
    // A stalled body of 10 bytes is announced as 1034, so the client keeps waiting for the rest.
    const qsizetype announced = response.stallAfterBody ? response.body.size() + 1024 : response.body.size();
    bytes += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += response.body;
    connection->socket->write(bytes);
    if (!response.stallAfterBody)
        connection->socket->disconnectFromHost();
}

// The query is part of the key, so a route for "/a" does not answer "/a?x=1".
LoopbackHttpServer::Response LoopbackHttpServer::answer(const Request &request) const
{
    const auto it = m_routes.constFind({ request.method, request.target });
    if (it == m_routes.cend())
        return Response::withStatus(404);
    return (*it)(request);
}
