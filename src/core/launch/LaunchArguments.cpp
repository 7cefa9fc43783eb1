/*
 * Takes the quick-add word out first, so the remaining arguments pair up undisturbed.
 */
#include "launch/LaunchArguments.h"

LaunchArguments LaunchArguments::parse(const QStringList &arguments)
{
    QStringList pairs = arguments;
    const bool quickAdd = pairs.removeAll(quickAddName) > 0;
    return { TestSwitches::fromArguments(pairs), quickAdd };
}
