/*
 * Maps Qt's network errors to the program's own loading codes, with `unknown` for the rest.
 */
#include "URLLoadingError.h"

#include "llm/LLMError.h"

int urlLoadingCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return URLLoadingCode::timedOut;
    case QNetworkReply::HostNotFoundError:
        return URLLoadingCode::cannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
        return URLLoadingCode::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
        return URLLoadingCode::networkConnectionLost;
    case QNetworkReply::SslHandshakeFailedError:
        return URLLoadingCode::secureConnectionFailed;
    // NoError and OperationCanceledError would land here too, but `HTTPLLMClient::request` deals
    // with both before it asks for a code.
    default:
        return URLLoadingCode::unknown;
    }
}
