/*
 * Answers what the settings pane lists from one compile-time table and the section enum.
 * sections() gives the order of the sections, of() picks the table lines belonging to one of them,
 * and symbol() names its icon. A new section needs an enumerator, a raw name at the same position,
 * a symbol case and at least one table line, or it would have no panes.
 */
#include "settings/SettingsPanes.h"

#include <array>
#include <string_view>

namespace SettingsPanes {

namespace {

// Holds string views on literals, which lets the table be constexpr; text() turns them into
// QStrings when a pane is handed out.
struct Line
{
    SettingsSection section;
    std::string_view name;
    std::string_view view;
};

// One line per pane: its section, its name and its view (empty: not built yet). Within a
// section the lines are in the order the section shows them; the sections' own order is that of
// the list, whatever the order of the lines here.
constexpr std::array lines {
    Line { SettingsSection::General, "language", "SettingsLanguageCard" },
    Line { SettingsSection::General, "daily", "SettingsDailyCard" },
    Line { SettingsSection::General, "general", "SettingsGeneral" },
    Line { SettingsSection::General, "weather", "SettingsWeather" },
    Line { SettingsSection::Sidebar, "sidebar", "SettingsSidebar" },
    Line { SettingsSection::DayTimes, "dayTimes", "SettingsDayTimesCard" },
    Line { SettingsSection::Transitions, "transitions", "SettingsTransitionsCard" },
    Line { SettingsSection::BlockedApps, "blockedApps", "SettingsBlockedAppsCard" },
    Line { SettingsSection::Sources, "sources", "SettingsSources" },

    Line { SettingsSection::Updates, "updates", "UpdatesSettingsPane" },

    Line { SettingsSection::Notifications, "notifications", "SettingsNotifications" },
    Line { SettingsSection::Ai, "ai", "SettingsAI" },
    Line { SettingsSection::Ai, "handoff", "SettingsHandoff" },
    Line { SettingsSection::Data, "data", "DataSettingsPane" },
    Line { SettingsSection::About, "about", "SettingsAbout" },
};

QString text(std::string_view view)
{
    // The length is passed along because a string_view need not end in a null byte. Latin-1 is
    // enough for the plain ASCII names in the table.
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

} // namespace

QList<SettingsPane> of(SettingsSection section)
{
    QList<SettingsPane> panes;
    // Table order is kept: the Ai section yields "ai", then "handoff".
    for (const Line &line : lines)
        if (line.section == section)
            panes.append({ text(line.name), text(line.view) });
    return panes;
}

QList<SettingsSection> sections()
{
    QList<SettingsSection> all;
    // Casting the index works only while the enumerators count up from 0 without gaps and the
    // names array has one entry for each.
    for (std::size_t i = 0; i < Json::EnumNames<SettingsSection>::names.size(); ++i)
        all.append(SettingsSection(i));
    return all;
}

QString symbol(SettingsSection section)
{
    switch (section) {
    case SettingsSection::General:
        return QStringLiteral("gearshape");
    case SettingsSection::Sidebar:
        return QStringLiteral("sidebar.right");
    case SettingsSection::DayTimes:
        return QStringLiteral("clock");
    case SettingsSection::Transitions:
        return QStringLiteral("figure.walk");
    case SettingsSection::BlockedApps:
        return QStringLiteral("lock.app.dashed");
    case SettingsSection::Notifications:
        return QStringLiteral("bell.badge");
    case SettingsSection::Ai:
        return QStringLiteral("sparkles");
    case SettingsSection::Sources:
        return QStringLiteral("calendar");
    case SettingsSection::Data:
        return QStringLiteral("externaldrive");
    case SettingsSection::Updates:
        return QStringLiteral("arrow.down.circle");
    case SettingsSection::About:
        return QStringLiteral("info.circle");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

} // namespace SettingsPanes
