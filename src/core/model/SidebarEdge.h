#pragma once

// The screen edge the sidebar is docked at.

#include "support/Json.h"

enum class SidebarEdge { Left, Right };

template<> struct Json::EnumNames<SidebarEdge>
{
    static constexpr std::array<std::string_view, 2> names { "left", "right" };
};
