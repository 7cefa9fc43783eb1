// Whole answer bodies of the task service: a JSON value, a batch, or an event stream, then the
// tool's error and payload in the result, and the agenda the payload maps to.

#include "FuzzSupport.h"
#include "sources/MCPDecoder.h"
#include "sources/YarvoMapper.h"

#include <optional>
#include <variant>

namespace {

void mcpToolResult(const JSONValue &toolResult)
{
    (void)MCPDecoder::checkToolError(toolResult);
    const MCPDecoder::Result payload = MCPDecoder::toolPayload(toolResult);
    if (const JSONValue *agenda = std::get_if<JSONValue>(&payload))
        (void)YarvoMapper::map(*agenda, fuzzNow(), fuzzCalendar());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    for (const std::optional<QString> &type :
        { std::optional<QString>(), std::optional<QString>(QStringLiteral("text/event-stream; charset=utf-8")) }) {
        const MCPDecoder::Result answer = MCPDecoder::response(body, type, 1);
        if (const JSONValue *toolResult = std::get_if<JSONValue>(&answer))
            mcpToolResult(*toolResult);
    }
    return 0;
}
