#pragma once

// What the process arguments (without the program name) ask for: the test switches' "-name value"
// pairs, and "--quick-add", the command that a shortcut of the desktop's own keyboard settings
// runs to open the quick-add panel. "--quick-add" stands alone wherever it is: it never is a
// switch's value, and never takes the argument after it for its own.

#include "launch/TestSwitches.h"

#include <QStringList>

struct LaunchArguments
{
    static constexpr auto quickAddName = QLatin1StringView("--quick-add");

    static LaunchArguments parse(const QStringList &arguments);

    TestSwitches switches;
    bool quickAdd = false;
};
