#pragma once

// Asks one provider over HTTPS with the user's key: sends the request `LLMWire` builds as one
// POST, turns transport failures and statuses into LLMErrors and hands a successful body to
// `LLMWire::parse`. No retries, no streaming.
//
// One timer bounds the whole attempt, not idle time, so a body that trickles in cannot hold the
// router. Redirects are not followed: a 3xx is `http(status)`, as a redirect would carry the key
// to another host. Bodies above 4 MiB are refused as `invalidResponse`.

#include "LLMClient.h"
#include "model/Enums.h"

#include <QUrl>

class QNetworkAccessManager;

class HTTPLLMClient final : public LLMClient
{
public:
    static constexpr int maxTokens = 1024;
    static constexpr qint64 maximumBodyBytes = 4 * 1024 * 1024;

    // `baseURL` replaces the provider's official host when it is https or loopback http (tests);
    // any other is ignored. `network` must outlive the client's requests; main thread only.
    HTTPLLMClient(LLMProvider provider, QString model, QString apiKey, std::chrono::milliseconds timeout,
        QNetworkAccessManager *network, const QUrl &baseURL = {});

    LLMProvider provider() const { return m_provider; }
    const QString &model() const { return m_model; }

protected:
    QCoro::Task<LLMResult> request(QString system, QString user, std::stop_token stop) override;

private:
    LLMProvider m_provider;
    QString m_model;
    QString m_apiKey;
    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager *m_network;
    QUrl m_baseURL;
};
