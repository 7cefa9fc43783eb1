#pragma once

// The panes of the day window and the tabs of the routines pane. Raw values match exactly: the
// launch switch for the first pane and the test hook pass them as plain text.

#include "support/Json.h"

namespace DayView {
enum class Destination { Today, Week, Routines, LinkedIn, Inbox, Settings, CheckIn, Onboarding };
} // namespace DayView

template<> struct Json::EnumNames<DayView::Destination>
{
    static constexpr std::array<std::string_view, 8> names { "today", "week", "routines", "linkedIn", "inbox",
        "settings", "checkIn", "onboarding" };
};

enum class RoutinesTab { Overview, Routines };

template<> struct Json::EnumNames<RoutinesTab>
{
    static constexpr std::array<std::string_view, 2> names { "overview", "routines" };
};
