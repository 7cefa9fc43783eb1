#include "sources/YarvoTransfer.h"

#include "sources/MCPDecoder.h"

namespace {

YarvoTransfer::Answer answerOf(MCPDecoder::Result result)
{
    if (auto *error = std::get_if<MCPError>(&result))
        return YarvoFailure(*error);
    return std::optional<JSONValue>(std::get<JSONValue>(std::move(result)));
}

} // namespace

YarvoTransfer::YarvoTransfer(QNetworkReply *reply, std::optional<qint64> expected, Limits limits, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_expected(expected)
    , m_limits(limits)
    , m_lines(limits.maxLineBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (takeHead())
            takeBody();
    });
    connect(reply, &QIODevice::readyRead, this, [this] {
        if (takeHead())
            takeBody();
    });
    connect(reply, &QNetworkReply::finished, this, [this] { takeEnd(); });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
        [this] { finish(YarvoError::unreachable(), QNetworkReply::TimeoutError); });
    m_deadline.start(m_limits.deadline);
}

YarvoTransfer::~YarvoTransfer()
{
    if (m_reply)
        release(m_reply);
}

void YarvoTransfer::release(QNetworkReply *reply)
{
    // Aborting emits the reply's signals at once; they must not come back here.
    reply->disconnect(this);
    if (!reply->isRunning()) {
        reply->deleteLater();
    } else if (reply->error() == QNetworkReply::NoError) {
        reply->abort();
        reply->deleteLater();
    } else {
        // Qt has flagged the status (401, 404, 5xx) as the reply's error already, and ending it
        // now would report a second one; its short body ends it soon, and the silence limit at
        // the latest.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
}

bool YarvoTransfer::takeHead()
{
    if (m_finished)
        return false;
    if (!m_headTaken) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return false;
        m_headTaken = true;
        if (m_reply->hasRawHeader("Mcp-Session-Id"))
            m_outcome.sessionID = QString::fromUtf8(m_reply->rawHeader("Mcp-Session-Id"));
        // The status is what the service said, although Qt reports 401, 404 and 5xx as reply errors
        // too. Such an answer is let run to its end: ending it early makes Qt report a second
        // error of its own.
        const int code = status.toInt();
        if (code == 401 || code == 403) {
            m_refusal = YarvoError::unauthorized();
        } else if (code < 200 || code > 299) {
            m_refusal = YarvoError::http(code);
        } else if (!m_expected) {
            finish(std::optional<JSONValue>());
            return false;
        } else {
            if (m_reply->hasRawHeader("Content-Type"))
                m_contentType = QString::fromUtf8(m_reply->rawHeader("Content-Type"));
            m_stream = MCPDecoder::isEventStream(m_contentType);
        }
    }
    if (m_refusal) {
        m_reply->readAll(); // a refusal's body is not read
        return false;
    }
    return true;
}

void YarvoTransfer::takeBody()
{
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    if (m_received > m_limits.maxBodyBytes) {
        finish(MCPError::invalidResponse());
        return;
    }
    if (!m_stream) {
        m_body += bytes;
        return;
    }
    if (!m_lines.append(bytes)) {
        finish(MCPError::invalidResponse());
        return;
    }
    while (!m_finished) {
        const std::optional<QByteArray> line = m_lines.takeLine();
        if (!line)
            break;
        takeLine(*line);
    }
    if (!m_finished && m_lines.isOverLimit())
        finish(MCPError::invalidResponse());
}

void YarvoTransfer::takeLine(QByteArrayView line)
{
    const std::optional<JSONValue> message = MCPDecoder::sseMessage(line);
    if (message && MCPDecoder::isAnswer(*message, *m_expected))
        finish(answerOf(MCPDecoder::result(*message)));
}

void YarvoTransfer::takeEnd()
{
    if (m_finished)
        return;
    if (takeHead())
        takeBody();
    if (m_finished)
        return;
    if (m_refusal) {
        finish(*m_refusal);
        return;
    }
    // Without a status the service was never heard; a transfer that broke off after the head
    // (the 10-second silence included) failed on the way as well.
    if (!m_headTaken || m_reply->error() != QNetworkReply::NoError) {
        finish(YarvoError::unreachable(), m_reply->error());
        return;
    }
    if (m_stream) {
        if (const std::optional<QByteArray> rest = m_lines.takeRest())
            takeLine(*rest);
        if (!m_finished)
            finish(MCPError::invalidResponse());
        return;
    }
    finish(answerOf(MCPDecoder::response(m_body, m_contentType, *m_expected)));
}

void YarvoTransfer::finish(Answer answer, QNetworkReply::NetworkError networkError)
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    m_outcome.answer = std::move(answer);
    m_outcome.networkError = networkError;
    m_body.clear();
    if (m_reply) {
        release(m_reply);
        m_reply = nullptr;
    }
    Q_EMIT finished();
}

#include "moc_YarvoTransfer.cpp"
