#pragma once

// Where the daily backups go, as the user set it in the preferences.

#include <QLatin1StringView>
#include <QSettings>
#include <QString>

#include <optional>

namespace AutoBackupSettings {

inline constexpr QLatin1StringView enabledKey { "autoBackupEnabled" }; // boolean; missing means off
inline constexpr QLatin1StringView folderKey { "autoBackupFolder" }; // a folder path

bool enabled(const QSettings &settings);
// The chosen folder (whether it exists is not checked), else the suggested one.
std::optional<QString> folder(const QSettings &settings);
// A cloud-drive folder to suggest. Linux has no standard one, so there is none.
std::optional<QString> suggestedFolder();

} // namespace AutoBackupSettings
