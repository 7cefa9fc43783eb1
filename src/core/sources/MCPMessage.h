#pragma once

// The JSON-RPC messages the client sends to the task service. Each one is the whole body of one
// HTTP POST, written compact with sorted keys.

#include "support/JSONValue.h"

#include <QString>

namespace MCPMessage {

// The protocol revision this client speaks.
inline constexpr QLatin1StringView protocolVersion { "2025-03-26" };

JSONValue request(qint64 id, const QString &method, JSONValue::Object params);
JSONValue notification(const QString &method);

// The parameters of "initialize": our protocol revision, no capabilities, and who we are.
JSONValue::Object initializeParams();
// The parameters of "tools/call".
JSONValue::Object toolCallParams(const QString &tool, JSONValue::Object arguments);

} // namespace MCPMessage
