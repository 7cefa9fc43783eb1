/*
 * Parses the process arguments into one function-local static, from which both accessors read.
 */
#include "launch/ProcessSwitches.h"

#include <QCoreApplication>

namespace ProcessSwitches {

namespace {

const LaunchArguments &arguments()
{
    // mid(1) leaves out the program's own name.
    static const LaunchArguments parsed = LaunchArguments::parse(QCoreApplication::arguments().mid(1));
    return parsed;
}

} // namespace

const TestSwitches &current()
{
    return arguments().switches;
}

bool quickAdd()
{
    return arguments().quickAdd;
}

} // namespace ProcessSwitches
