/*
 * Reads the backup switch and folder straight from the given settings, caching nothing.
 */
#include "storage/AutoBackupSettings.h"

namespace AutoBackupSettings {

bool enabled(const QSettings &settings)
{
    return settings.value(enabledKey, false).toBool();
}

std::optional<QString> folder(const QSettings &settings)
{
    // A missing key reads as an empty string, so both count as no choice.
    const QString chosen = settings.value(folderKey).toString();
    if (!chosen.isEmpty())
        return chosen;
    return suggestedFolder();
}

std::optional<QString> suggestedFolder()
{
    return std::nullopt;
}

} // namespace AutoBackupSettings
