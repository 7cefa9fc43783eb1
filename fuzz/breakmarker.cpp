// The break marker as the hook script or another version may have left it. A marker that reads
// writes back as bytes that read as the same marker.

#include "handoffs/BreakMarker.h"

#include "FuzzSupport.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<BreakMarker> marker = BreakMarker::decoded(fuzzBytes(data, size));
    if (!marker)
        return 0;
    const QByteArray written = marker->encoded();
    const std::optional<BreakMarker> again = BreakMarker::decoded(written);
    KOLVEXA_FUZZ_REQUIRE(again && *again == *marker);
    KOLVEXA_FUZZ_REQUIRE(again->encoded() == written);
    return 0;
}
