#pragma once

// The sections of the settings pane, in the order the pane lists them.

#include "support/Json.h"

enum class SettingsSection {
    General,
    Sidebar,
    DayTimes,
    Transitions,
    BlockedApps,
    Notifications,
    Ai,
    Sources,
    Data,
    Updates,
    About
};

template<> struct Json::EnumNames<SettingsSection>
{
    static constexpr std::array<std::string_view, 11> names { "general", "sidebar", "dayTimes", "transitions",
        "blockedApps", "notifications", "ai", "sources", "data", "updates", "about" };
};
