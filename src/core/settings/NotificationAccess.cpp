/*
 * Maps the bus's answer to a status word, and the desktop's name to a settings command through a
 * small fixed table.
 */
#include "settings/NotificationAccess.h"

#include <array>

using namespace Qt::StringLiterals;

namespace NotificationAccess {

QString status(std::optional<bool> serviceAvailable)
{
    // An empty optional means no answer yet, which is kept apart from a definite no.
    if (!serviceAvailable)
        return u"notAsked"_s;
    return *serviceAvailable ? u"on"_s : u"off"_s;
}

std::optional<QStringList> settingsCommand(
    const QString &currentDesktops, const std::function<bool(const QString &)> &installed)
{
    struct Entry
    {
        QLatin1StringView desktop;
        QLatin1StringView program;
        QLatin1StringView argument; // empty: none
    };
    static constexpr std::array entries {
        Entry { "GNOME"_L1, "gnome-control-center"_L1, "notifications"_L1 },
        Entry { "KDE"_L1, "systemsettings"_L1, "kcm_notifications"_L1 },
        Entry { "XFCE"_L1, "xfce4-notifyd-config"_L1, {} },
    };
    const QStringList desktops = currentDesktops.split(u':', Qt::SkipEmptyParts);
    for (const QString &desktop : desktops) {
        for (const Entry &entry : entries) {
            // A matching desktop whose program is not installed does not end the search. For
            // "ubuntu:GNOME" the first name matches no entry, and the second gives
            // "gnome-control-center notifications" if installed.
            if (desktop.compare(entry.desktop, Qt::CaseInsensitive) != 0 || !installed(entry.program))
                continue;
            QStringList command { entry.program };
            if (!entry.argument.isEmpty())
                command.append(entry.argument);
            return command;
        }
    }
    return std::nullopt;
}

} // namespace NotificationAccess
