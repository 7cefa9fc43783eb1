#pragma once

// The sample home folder of a dry run with sample data, so the hand-off features read sample
// files and never the user's real home. It lives in a private folder of ours below the user's
// runtime folder ($XDG_RUNTIME_DIR), never at a fixed name in the shared temporary folder.

#include <QDateTime>
#include <QString>

#include <optional>

class Calendar;
struct DaySettings;

namespace SampleHomeFolder {

inline constexpr auto folderName = "kolvexa-sample-home";

// The first call builds the folder and remembers it; later calls return it and touch no file.
// Nothing when there is no private runtime folder or an existing folder there is not ours.
std::optional<QString> handoffHome(const QDateTime &now, const Calendar &calendar);

// Builds the sample home in `parent`, which must be a folder owned by this user that nobody else
// may enter. An existing sample home is removed first, but only when it is a real folder (no
// link) owned by this user. File failures are ignored; the home is returned when it exists.
std::optional<QString> build(
    const QString &parent, const QDateTime &now, const DaySettings &settings, const Calendar &calendar);

} // namespace SampleHomeFolder
