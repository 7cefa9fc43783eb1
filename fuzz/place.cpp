// A geocoding answer for a typed place name: a place on the globe, no place, or an error; a place
// that decodes always makes a forecast address.

#include "FuzzSupport.h"
#include "weather/OpenMeteo.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Decoded<std::optional<WeatherPlace>> place = OpenMeteo::decodePlace(fuzzBytes(data, size));
    if (place && *place.value)
        KOLVEXA_FUZZ_REQUIRE(OpenMeteo::forecastURL(**place.value).has_value());
    return 0;
}
