// Desktop entries as other programs install them. The program an entry runs, once written back
// with our quoting (as the autostart entry is), reads as the same program.

#include "support/DesktopEntry.h"

#include "FuzzSupport.h"

#include <optional>

namespace {

bool desktopPlainProgram(const QString &program)
{
    if (program.isEmpty() || program.contains(u'%'))
        return false;
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(fuzzBytes(data, size));
    if (!entry)
        return 0;
    (void)entry->displayName(QStringLiteral("de_AT"));
    if (desktopPlainProgram(entry->program)) {
        const QByteArray written = "[Desktop Entry]\nType=Application\nName=Kolvexa\nExec="
            + DesktopEntry::quotedExec(entry->program).toUtf8() + '\n';
        const std::optional<DesktopEntry> again = DesktopEntry::parse(written);
        KOLVEXA_FUZZ_REQUIRE(again && again->program == entry->program);
    }
    return 0;
}
