#include "support/AppIdAliases.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace AppIdAliases {

namespace {

// Identifiers of the coding tools and terminals that stored data may carry, with the desktop
// entries their Linux builds install. Identifiers that are the same on both sides need no row.
const QHash<QString, QStringList> &table()
{
    static const QHash<QString, QStringList> aliases {
        { u"com.anthropic.claudefordesktop"_s, { u"claude-desktop"_s } },
        { u"com.todesktop.230313mzl4w4u92"_s, { u"cursor"_s } },
        { u"com.microsoft.VSCode"_s, { u"code"_s, u"code-url-handler"_s, u"com.visualstudio.code"_s } },
        { u"com.microsoft.VSCodeInsiders"_s, { u"code-insiders"_s } },
        { u"com.exafunction.windsurf"_s, { u"windsurf"_s } },
        { u"com.apple.Terminal"_s,
            { u"org.gnome.Terminal"_s, u"org.gnome.Console"_s, u"org.kde.konsole"_s, u"xfce4-terminal"_s,
                u"xterm"_s } },
        { u"dev.warp.Warp-Stable"_s, { u"dev.warp.Warp"_s } },
    };
    return aliases;
}

} // namespace

QStringList linuxIds(const QString &appId)
{
    QStringList ids { appId };
    ids += table().value(appId);
    return ids;
}

bool matches(const QString &appId, const QString &desktopId)
{
    if (appId.isEmpty() || desktopId.isEmpty())
        return false;
    return appId == desktopId || table().value(appId).contains(desktopId);
}

} // namespace AppIdAliases
