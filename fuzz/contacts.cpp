// An outreach list file: bytes that are UTF-8 read as a Markdown list, and every contact found
// has a name and an identifier.

#include "FuzzSupport.h"
#include "contacts/ContactListText.h"
#include "contacts/LinkedInListParser.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> text = ContactListText::decode(fuzzBytes(data, size));
    if (!text)
        return 0;
    for (const LinkedInContact &contact : LinkedInListParser::parse(*text)) {
        KOLVEXA_FUZZ_REQUIRE(!contact.name.isEmpty());
        KOLVEXA_FUZZ_REQUIRE(!contact.id.isEmpty());
    }
    return 0;
}
