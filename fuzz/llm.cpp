// Language-model answers: every provider's response format over the same body. Each ends in an
// answer text or an error, never in "cancelled".

#include "FuzzSupport.h"
#include "llm/LLMWire.h"
#include "model/Enums.h"
#include "support/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    for (const LLMProvider provider :
        { LLMProvider::OpenRouter, LLMProvider::Anthropic, LLMProvider::OpenAI, LLMProvider::Gemini }) {
        const LLMResult result = LLMWire::parse(provider, body);
        KOLVEXA_FUZZ_REQUIRE(!result.isCancelled());
        if (const QString *text = result.text())
            KOLVEXA_FUZZ_REQUIRE(!Text::trimmedWhitespaceAndNewlines(*text).isEmpty());
    }
    return 0;
}
