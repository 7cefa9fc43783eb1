// A weather service's forecast answer: a report stamped with the time it was fetched, or an error.

#include "FuzzSupport.h"
#include "weather/OpenMeteo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Decoded<WeatherReport> report = OpenMeteo::decodeForecast(fuzzBytes(data, size), fuzzNow());
    if (report)
        KOLVEXA_FUZZ_REQUIRE(report.value->fetchedAt == fuzzNow());
    return 0;
}
