#include "HTTPLLMClient.h"

#include "URLLoadingError.h"
#include "llm/LLMProviderConfig.h"
#include "llm/LLMWire.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Why we aborted a transfer. Qt reports every abort alike (OperationCanceledError), so the client
// keeps the reason itself; the first one wins.
enum class AbortReason { None, TimedOut, Stopped, TooLarge };

} // namespace

HTTPLLMClient::HTTPLLMClient(LLMProvider provider, QString model, QString apiKey, std::chrono::milliseconds timeout,
    QNetworkAccessManager *network, const QUrl &baseURL)
    : m_provider(provider)
    , m_model(std::move(model))
    , m_apiKey(std::move(apiKey))
    , m_timeout(timeout)
    , m_network(network)
    , m_baseURL(LLMProviderConfig::isUsableBaseURL(baseURL) ? baseURL : LLMWire::officialBaseURL(provider))
{
    Q_ASSERT(m_network);
}

QCoro::Task<LLMResult> HTTPLLMClient::request(QString system, QString user, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return LLMResult::cancelled();

    const LLMHTTPRequest wire = LLMWire::request(m_provider, m_model, m_apiKey, system, user, maxTokens, m_baseURL);
    QNetworkRequest request(wire.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (auto it = wire.headers.cbegin(); it != wire.headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->post(request, wire.body));
    QNetworkReply *raw = reply.get();
    // Shared with the handlers below, which may still run after this frame is gone while the
    // reply waits for its deletion.
    const auto reason = std::make_shared<AbortReason>(AbortReason::None);
    const auto abortFor = [raw, reason](AbortReason why) {
        if (*reason == AbortReason::None)
            *reason = why;
        raw->abort();
    };

    auto *deadline = new QTimer(raw);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, raw, [abortFor] { abortFor(AbortReason::TimedOut); });
    deadline->start(m_timeout);
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [abortFor](qint64 received, qint64 total) {
        if (received > maximumBodyBytes || total > maximumBodyBytes)
            abortFor(AbortReason::TooLarge);
    });
    // The stop may come from inside another reply's or timer's signal; the abort runs on a later
    // turn, so this frame never ends inside the caller's request_stop.
    const std::stop_callback onStop(stop, [raw, reason] {
        if (*reason == AbortReason::None)
            *reason = AbortReason::Stopped;
        QMetaObject::invokeMethod(
            raw, [raw] { raw->abort(); }, Qt::QueuedConnection);
    });

    co_await qCoro(*raw).waitForFinished();
    deadline->stop();

    switch (*reason) {
    case AbortReason::TimedOut:
        co_return LLMResult::failure(LLMError::network(URLLoadingCode::timedOut));
    case AbortReason::Stopped:
        co_return LLMResult::cancelled();
    case AbortReason::TooLarge:
        co_return LLMResult::failure(LLMError::invalidResponse());
    case AbortReason::None:
        break;
    }

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        co_return LLMResult::failure(LLMError::http(status));
    if (raw->error() == QNetworkReply::OperationCanceledError)
        co_return LLMResult::cancelled();
    if (raw->error() != QNetworkReply::NoError)
        co_return LLMResult::failure(LLMError::network(urlLoadingCode(raw->error())));
    if (status == 0)
        co_return LLMResult::failure(LLMError::invalidResponse());
    co_return LLMWire::parse(m_provider, raw->readAll());
}
