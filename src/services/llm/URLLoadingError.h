#pragma once

// The one table from Qt's network errors to the URL-loading codes that `LLMError::network`
// carries (-1001 time-out, -1003 unknown host, -1004 refused, -1005 connection lost, -1200 TLS,
// -1 for everything else).

#include <QNetworkReply>

int urlLoadingCode(QNetworkReply::NetworkError error);
