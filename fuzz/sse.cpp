// The task service's event streams as they arrive: cut into lines in pieces of any size, and
// each line read as a message. However the bytes are split over arrivals, the lines are the same.

#include "FuzzSupport.h"
#include "sources/MCPDecoder.h"
#include "sources/MCPLineReader.h"

#include <QByteArrayList>

#include <optional>

namespace {

struct SseLines
{
    QByteArrayList lines;
    bool overLimit = false;
};

SseLines sseRead(const QByteArray &stream, qsizetype limit, const QByteArray &cuts)
{
    SseLines read;
    MCPLineReader reader(limit);
    qsizetype at = 0;
    qsizetype cut = 0;
    while (at < stream.size()) {
        // Piece lengths of 1 to 16 bytes, taken from the input itself; none gives one piece.
        const qsizetype length = cuts.isEmpty() ? stream.size() : 1 + (cuts.at(cut++ % cuts.size()) & 0x0f);
        const bool fits = reader.append(QByteArrayView(stream).sliced(at, qMin(length, stream.size() - at)));
        at += length;
        while (const std::optional<QByteArray> line = reader.takeLine())
            read.lines.append(*line);
        // A line found too long as it is taken ends the read as well as one still growing.
        if (!fits || reader.isOverLimit()) {
            read.overLimit = true;
            return read;
        }
    }
    if (const std::optional<QByteArray> rest = reader.takeRest())
        read.lines.append(*rest);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream = fuzzBytes(data, size);
    const SseLines whole = sseRead(stream, MCPLineReader::unlimited, {});
    for (const QByteArray &line : whole.lines) {
        KOLVEXA_FUZZ_REQUIRE(!line.isEmpty());
        KOLVEXA_FUZZ_REQUIRE(!line.contains('\r') && !line.contains('\n'));
        (void)MCPDecoder::sseMessage(QByteArrayView(line));
    }
    const SseLines pieces = sseRead(stream, MCPLineReader::unlimited, stream.left(64));
    KOLVEXA_FUZZ_REQUIRE(!pieces.overLimit && pieces.lines == whole.lines);

    // With a limit, the lines up to the first that is too long, and nothing after it.
    constexpr qsizetype limit = 32;
    const SseLines limited = sseRead(stream, limit, stream.left(64));
    for (const QByteArray &line : limited.lines)
        KOLVEXA_FUZZ_REQUIRE(line.size() <= limit);
    KOLVEXA_FUZZ_REQUIRE(limited.lines == whole.lines.mid(0, limited.lines.size()));
    if (!limited.overLimit)
        KOLVEXA_FUZZ_REQUIRE(limited.lines.size() == whole.lines.size());
    return 0;
}
