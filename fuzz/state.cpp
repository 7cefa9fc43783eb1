// The state file as it may be found: hand-edited, half written by another version, restored from
// a backup. Read as the store reads it at start (strictly, else salvaged key by key); whatever
// was read must write out and read back as the same document, or a save would change the
// user's data.

#include "FuzzSupport.h"
#include "model/StateSalvage.h"
#include "model/StoredState.h"
#include "support/Json.h"
#include "support/JsonText.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>

namespace {

std::optional<StoredState> stateStrict(const QByteArray &bytes)
{
    const Json::LossyScope strict(false);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return StoredState::decode(document.object(), fuzzNow()).value;
}

void stateRoundTrip(const StoredState &state)
{
    QStringList clamped;
    Json::Encoded<StoredState> encoded;
    {
        const Json::ClampScope scope(clamped);
        encoded = state.encode();
    }
    // A value JSON cannot hold is refused with a reason, and nothing decoded from JSON is one.
    KOLVEXA_FUZZ_REQUIRE(encoded);
    const QByteArray bytes = JsonText::pretty(encoded.value);
    const std::optional<StoredState> again = stateStrict(bytes);
    KOLVEXA_FUZZ_REQUIRE(again.has_value());
    // A point in time beyond the years the file can hold is written as the nearest one it can;
    // only then may the value change, and once written it stays.
    if (clamped.isEmpty())
        KOLVEXA_FUZZ_REQUIRE(*again == state);
    const Json::Encoded<StoredState> reencoded = again->encode();
    KOLVEXA_FUZZ_REQUIRE(reencoded);
    KOLVEXA_FUZZ_REQUIRE(JsonText::pretty(reencoded.value) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const std::optional<StoredState> state = stateStrict(bytes)) {
        stateRoundTrip(*state);
        return 0;
    }
    if (const std::optional<StoredState> salvaged = StateSalvage::salvage(bytes, fuzzNow()))
        stateRoundTrip(*salvaged);
    return 0;
}
