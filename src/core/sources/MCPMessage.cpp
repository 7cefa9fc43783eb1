/*
 * Builds the JSON-RPC bodies as JSON values: request() and notification() make the envelope, and
 * the other two functions make parameters to pass to request().
 */
#include "sources/MCPMessage.h"

using namespace Qt::StringLiterals;

namespace MCPMessage {

JSONValue request(qint64 id, const QString &method, JSONValue::Object params)
{
    return JSONValue::Object {
        { u"jsonrpc"_s, u"2.0"_s },
        { u"id"_s, id },
        { u"method"_s, method },
        { u"params"_s, std::move(params) },
    };
}

// Without an "id" the message is a notification in JSON-RPC, so the receiver sends no answer to
// it.
JSONValue notification(const QString &method)
{
    return JSONValue::Object { { u"jsonrpc"_s, u"2.0"_s }, { u"method"_s, method } };
}

JSONValue::Object initializeParams()
{
    return {
        { u"protocolVersion"_s, QString(protocolVersion) },
        { u"capabilities"_s, JSONValue::Object {} },
        { u"clientInfo"_s, JSONValue::Object { { u"name"_s, u"Kolvexa"_s }, { u"version"_s, u"1"_s } } },
    };
}

JSONValue::Object toolCallParams(const QString &tool, JSONValue::Object arguments)
{
    return { { u"name"_s, tool }, { u"arguments"_s, std::move(arguments) } };
}

} // namespace MCPMessage
