/*
 * Picks the answer to one request out of a response body and unwraps it in stages. response()
 * finds the message with the wanted id, in an event stream or a JSON body, and hands it to
 * result(), which gives the "result" member or an error. For a tool call that value can then go
 * through toolPayload(), which asks checkToolError() first and only then looks for data. Failures
 * travel as the MCPError alternative of Result.
 */
#include "sources/MCPDecoder.h"

#include "sources/MCPLineReader.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace MCPDecoder {

namespace {

constexpr QByteArrayView dataPrefix = "data:";
// A double holds 2^63 exactly but not the largest qint64, 2^63 - 1, so the range check uses this
// value as an excluded upper bound.
constexpr double int64Bound = 9223372036854775808.0; // 2^63

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<JSONValue> parsed(QByteArrayView utf8)
{
    if (auto decoded = JSONValue::decode(utf8))
        return std::move(*decoded.value);
    // The JSON reader refuses invalid UTF-8 outright; the answer reads it with replacement
    // characters instead, as text from the wire is read everywhere else.
    const QByteArray repaired = QString::fromUtf8(utf8).toUtf8();
    // An unchanged text was valid UTF-8 already, so the JSON itself is at fault and a second
    // decoding would fail the same way.
    if (repaired == utf8)
        return std::nullopt;
    if (auto decoded = JSONValue::decode(repaired))
        return std::move(*decoded.value);
    return std::nullopt;
}

} // namespace

std::optional<JSONValue> sseMessage(QByteArrayView line)
{
    if (!line.startsWith(dataPrefix))
        return std::nullopt;
    QByteArrayView rest = line.sliced(dataPrefix.size());
    while (!rest.isEmpty() && isSpaceOrTab(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isSpaceOrTab(rest.back()))
        rest.chop(1);
    return parsed(rest);
}

std::optional<JSONValue> sseMessage(QStringView line)
{
    return sseMessage(QByteArrayView(line.toUtf8()));
}

bool isAnswer(const JSONValue &message, qint64 id)
{
    const std::optional<JSONValue> messageID = message[u"id"_s];
    if (!messageID)
        return false;
    const std::optional<double> number = messageID->number();
    return number && *number == double(id);
}

bool isEventStream(const std::optional<QString> &contentType)
{
    return contentType && contentType->toLower().contains("text/event-stream"_L1);
}

Result response(QByteArrayView body, const std::optional<QString> &contentType, qint64 id)
{
    if (isEventStream(contentType)) {
        MCPLineReader lines;
        lines.append(body);
        for (;;) {
            std::optional<QByteArray> line = lines.takeLine();
            // The body may end without a line break, so its last line comes from takeRest(). That
            // call empties the reader, hence the next pass finds no line at all and ends the loop.
            if (!line)
                line = lines.takeRest();
            if (!line)
                return MCPError::invalidResponse();
            // Lines without data, notifications and answers to other ids are passed over, and the
            // search goes on.
            if (const std::optional<JSONValue> message = sseMessage(QByteArrayView(*line));
                message && isAnswer(*message, id))
                return result(*message);
        }
    }
    const std::optional<JSONValue> value = parsed(body);
    if (!value)
        return MCPError::invalidResponse();
    if (const JSONValue::Array *batch = value->array()) {
        for (const JSONValue &message : *batch) {
            if (isAnswer(message, id))
                return result(message);
        }
        return MCPError::invalidResponse();
    }
    if (isAnswer(*value, id))
        return result(*value);
    return MCPError::invalidResponse();
}

Result result(const JSONValue &message)
{
    if (!message.object())
        return MCPError::invalidResponse();
    if (const std::optional<JSONValue> error = message[u"error"_s]) {
        qint64 code = 0;
        if (const auto number = (*error)[u"code"_s].value_or(JSONValue()).number()) {
            // NaN fails the first comparison and the infinities fail the range, so the cast sees
            // only whole numbers that fit. For example, -32601.0 becomes -32601, while 1.5 leaves
            // the code at 0.
            if (std::trunc(*number) == *number && *number >= -int64Bound && *number < int64Bound)
                code = qint64(*number);
        }
        const std::optional<QString> text = (*error)[u"message"_s].value_or(JSONValue()).string();
        return MCPError::rpc(code, text.value_or(QString()));
    }
    if (std::optional<JSONValue> value = message[u"result"_s])
        return std::move(*value);
    return MCPError::invalidResponse();
}

std::optional<MCPError> checkToolError(const JSONValue &toolResult)
{
    // The comparison is between optionals, so a missing "isError" differs from true and counts as
    // success.
    if (toolResult[u"isError"_s] != std::optional<JSONValue>(JSONValue(true)))
        return std::nullopt;
    QString text = u"tool error"_s;
    const std::optional<JSONValue> content = toolResult[u"content"_s];
    if (const JSONValue::Array *blocks = content ? content->array() : nullptr; blocks && !blocks->isEmpty()) {
        // Only the first block is consulted. If it has no text, the default text above stays.
        if (const auto first = blocks->first()[u"text"_s]; first && first->string())
            text = *first->string();
    }
    return MCPError::tool(text);
}

Result toolPayload(const JSONValue &toolResult)
{
    // Failure is checked first; otherwise an error text that happens to be JSON would be returned
    // as data.
    if (std::optional<MCPError> failure = checkToolError(toolResult))
        return std::move(*failure);
    if (std::optional<JSONValue> structured = toolResult[u"structuredContent"_s]; structured && !structured->isNull())
        return std::move(*structured);
    const std::optional<JSONValue> content = toolResult[u"content"_s];
    if (const JSONValue::Array *blocks = content ? content->array() : nullptr) {
        for (const JSONValue &block : *blocks) {
            const std::optional<JSONValue> text = block[u"text"_s];
            const std::optional<QString> string = text ? text->string() : std::nullopt;
            if (!string)
                continue;
            // With the texts "2 found" and {"count":2}, the first does not parse and the second is
            // returned.
            if (std::optional<JSONValue> payload = parsed(string->toUtf8()); payload && !payload->isNull())
                return std::move(*payload);
        }
    }
    return MCPError::invalidResponse();
}

} // namespace MCPDecoder
