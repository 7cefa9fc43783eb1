#pragma once

// One HTTP exchange with the task service: the status and the session header come from the
// answer's head, and the answer to the request is read as the body arrives, line by line for an
// event stream, so a stream the service keeps open does not hold the caller. Once the outcome is
// known the reply is aborted: a held stream would otherwise keep one of the few connections Qt
// opens per host.

#include "sources/MCPLineReader.h"
#include "sources/YarvoError.h"
#include "support/JSONValue.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <variant>

class YarvoTransfer : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        // From the request to its outcome: 10 s of silence are the request's own time-out, but a
        // stream that keeps talking without ever answering would otherwise never end.
        std::chrono::milliseconds deadline { 30'000 };
        qint64 maxBodyBytes = 8 * 1024 * 1024; // a whole body or all of a stream
        qint64 maxLineBytes = 1024 * 1024; // one line of a stream
    };

    // No value for an acknowledged notification; the answer's result for a request.
    using Answer = std::variant<std::optional<JSONValue>, YarvoFailure>;

    struct Outcome
    {
        Answer answer = YarvoFailure(YarvoError::unreachable());
        std::optional<QString> sessionID; // the head's "Mcp-Session-Id", whatever the status
        // Why the transfer failed when the answer is Unreachable.
        QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    };

    // Takes the reply over. `expected` is the identifier of the request whose answer is wanted;
    // none for a notification, whose body is not read.
    YarvoTransfer(QNetworkReply *reply, std::optional<qint64> expected, Limits limits, QObject *parent = nullptr);
    ~YarvoTransfer() override;

    bool isFinished() const { return m_finished; }
    const Outcome &outcome() const { return m_outcome; }

Q_SIGNALS:
    void finished();

private:
    // The status decides first; false while the head has not arrived, and for every status but
    // a success.
    bool takeHead();
    void takeBody();
    void takeEnd();
    void takeLine(QByteArrayView line);
    void finish(Answer answer, QNetworkReply::NetworkError networkError = QNetworkReply::NoError);
    // Ends the reply without waiting for the rest of it, and lets it go.
    void release(QNetworkReply *reply);

    QPointer<QNetworkReply> m_reply;
    std::optional<qint64> m_expected;
    Limits m_limits;
    QTimer m_deadline;
    bool m_headTaken = false;
    std::optional<YarvoError> m_refusal; // a status outside 200 to 299, decided at its end
    bool m_stream = false;
    std::optional<QString> m_contentType;
    qint64 m_received = 0;
    QByteArray m_body;
    MCPLineReader m_lines;
    bool m_finished = false;
    Outcome m_outcome;
};
