#pragma once

// The name an application is shown by: its desktop entry's name when it has one, else the last
// part of its identifier ("com.example.Notes" → "Notes").

#include <QString>

#include <optional>

namespace AppDisplayName {

// `entryName` is the installed application's name in the reader's language, if it was found.
QString name(const QString &appId, const std::optional<QString> &entryName = std::nullopt);

} // namespace AppDisplayName
