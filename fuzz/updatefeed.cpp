// The update feed: an appcast from a server. Whatever it offers, the newest release is chosen by
// a comparison that is a real order, and the only page ever opened is a web link.

#include "updates/UpdateFeed.h"

#include "FuzzSupport.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const UpdateFeed::Parsed parsed = UpdateFeed::parse(fuzzBytes(data, size));
    if (parsed.error)
        KOLVEXA_FUZZ_REQUIRE(parsed.releases.isEmpty());
    for (qsizetype i = 0; i < parsed.releases.size(); ++i) {
        const UpdateFeed::Release &release = parsed.releases.at(i);
        KOLVEXA_FUZZ_REQUIRE(UpdateFeed::compareVersions(release.version, release.version) == 0);
        if (i > 0) {
            const QString &before = parsed.releases.at(i - 1).version;
            const int forward = UpdateFeed::compareVersions(before, release.version);
            const int backward = UpdateFeed::compareVersions(release.version, before);
            KOLVEXA_FUZZ_REQUIRE((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
        }
        if (const std::optional<QUrl> page = UpdateFeed::pageToOpen(release))
            KOLVEXA_FUZZ_REQUIRE(UpdateFeed::isWebLink(*page));
    }
    const QString running = QStringLiteral("1.4.2");
    if (const std::optional<UpdateFeed::Release> newest = UpdateFeed::newestNewer(parsed.releases, running))
        KOLVEXA_FUZZ_REQUIRE(UpdateFeed::compareVersions(newest->version, running) > 0);
    return 0;
}
