#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of every HTTP client: it answers each request
// from a route table (or 404), records what it was asked, and closes the connection after each
// answer. It listens on a free port; point the client under test at baseUrl().
//
// An answer may also be streamed: its head goes out at once with a chunked body, and the test
// sends the body's pieces, and its end if it wants one, through the stream when it chooses.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class LoopbackHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Announces a longer body than it sends, sends the headers and `body`, and then stays
        // silent with the connection open: a peer that stalls in the middle of an answer.
        bool stallAfterBody = false;

        // The head and `body` go out at once and the answer stays open; see streams().
        bool streamed = false;

        static Response ok(QByteArray body, QByteArray contentType = "text/plain; charset=utf-8");
        static Response redirect(int status, const QByteArray &location);
        static Response withStatus(int code);
        static Response stream(QByteArray contentType, QByteArray firstPiece = {});
        static Response stalled(QByteArray bodyStart);
    };

    // The rest of a streamed answer, written as chunks of the chunked transfer coding.
    class Stream
    {
    public:
        explicit Stream(QTcpSocket *socket)
            : m_socket(socket)
        { }
        void send(const QByteArray &piece);
        // The last chunk; the connection closes after it.
        void end();
        // Until the client goes away (or end()).
        bool isOpen() const;

    private:
        QPointer<QTcpSocket> m_socket;
    };

    using Handler = std::function<Response(const Request &)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    bool isListening() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // The base URL with a path (and query) that begins with "/".
    QUrl url(const QString &pathAndQuery) const;

    // Answers requests whose method and target match exactly; a later route replaces an earlier one.
    void route(const QByteArray &method, const QByteArray &target, Response response);
    void route(const QByteArray &method, const QByteArray &target, Handler handler);

    const QList<Request> &requests() const;
    // The streamed answers so far, in the order they were opened.
    const QList<std::shared_ptr<Stream>> &streams() const;

private:
    struct Connection;
    void accept();
    void readFrom(Connection *connection);
    Response answer(const Request &request) const;

    QTcpServer m_server;
    QMap<std::pair<QByteArray, QByteArray>, Handler> m_routes;
    QList<Request> m_requests;
    QList<std::shared_ptr<Stream>> m_streams;
};
