#pragma once

// The pages of the first-run wizard, in their order. Raw values equal the names: the launch
// argument that opens the wizard on a page names it so.

#include "support/Json.h"

enum class OnboardingStep { Welcome, Times, Routines, Goal, Apps, Permissions, Ai, Done };

template<> struct Json::EnumNames<OnboardingStep>
{
    static constexpr std::array<std::string_view, 8> names { "welcome", "times", "routines", "goal", "apps",
        "permissions", "ai", "done" };
};
