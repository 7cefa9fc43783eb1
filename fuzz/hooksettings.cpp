// Claude Code's user settings file, which the user and the agent edit. Installing our entries
// into any readable file leaves them installed, installing again changes nothing, and removing
// them leaves none of ours.

#include "handoffs/HookSettings.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents = fuzzBytes(data, size);
    const QString script = QStringLiteral("/home/u/.kolvexa/hooks/kolvexa-claude-hook.sh");
    (void)HookSettings::isInstalled(contents);
    const HookSettings::Result removed = HookSettings::uninstalling(contents);
    if (!removed.error)
        KOLVEXA_FUZZ_REQUIRE(!HookSettings::containsOurs(removed.bytes));
    const HookSettings::Result installed = HookSettings::installing(contents, script);
    if (installed.error)
        return 0;
    KOLVEXA_FUZZ_REQUIRE(HookSettings::isInstalled(installed.bytes));
    const HookSettings::Result twice = HookSettings::installing(installed.bytes, script);
    KOLVEXA_FUZZ_REQUIRE(!twice.error && twice.bytes == installed.bytes);
    const HookSettings::Result undone = HookSettings::uninstalling(installed.bytes);
    KOLVEXA_FUZZ_REQUIRE(!undone.error && !HookSettings::containsOurs(undone.bytes));
    return 0;
}
