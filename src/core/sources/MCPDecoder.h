#pragma once

// Reading the task service's answers: the one message that answers a request, picked out of a
// JSON body (single or batch) or an event stream, its result or error, and the data a tool
// result carries. Pure; nothing is logged and nothing is kept.

#include "sources/MCPError.h"
#include "support/JSONValue.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>
#include <variant>

namespace MCPDecoder {

using Result = std::variant<JSONValue, MCPError>;

// The message of one event-stream line that begins with exactly "data:"; each such line stands
// alone. Other lines (event names, identifiers, comments) carry nothing.
std::optional<JSONValue> sseMessage(QStringView line);
// The same for a line as it came off the wire, in UTF-8 (invalid sequences read as U+FFFD).
std::optional<JSONValue> sseMessage(QByteArrayView line);

// Whether a message is the answer to request `id`: an object whose "id" is a number equal to it
// (so 1.0 answers 1, the text "1" does not).
bool isAnswer(const JSONValue &message, qint64 id);

// The result of request `id` from a whole answer body: an event stream when the content type
// names one, else one JSON value, an array of them being a batch. The first answer in body order
// counts.
Result response(QByteArrayView body, const std::optional<QString> &contentType, qint64 id);
bool isEventStream(const std::optional<QString> &contentType);

// An answer's "result"; any "error" member, even null, makes it an Rpc error.
Result result(const JSONValue &message);

// A tool result that reports failure ("isError" exactly true) gives its first text block.
std::optional<MCPError> checkToolError(const JSONValue &toolResult);

// The data a tool delivered: its structured content when not null, else the first text block
// that parses as JSON other than null.
Result toolPayload(const JSONValue &toolResult);

} // namespace MCPDecoder
