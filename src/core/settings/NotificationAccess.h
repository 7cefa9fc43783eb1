#pragma once

// Whether the desktop shows our notifications, and how to open its notification settings.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace NotificationAccess {

// "on" when the notification service is owned or can be started, "off" when neither, "notAsked"
// until the bus has answered.
QString status(std::optional<bool> serviceAvailable);

// The argument vector that opens the notification settings of the desktops named in
// XDG_CURRENT_DESKTOP (a colon-separated list, first match wins), when that program is
// installed (`installed` answers for a program name); nothing otherwise.
std::optional<QStringList> settingsCommand(
    const QString &currentDesktops, const std::function<bool(const QString &)> &installed);

} // namespace NotificationAccess
