#include "launch/ProcessSwitches.h"

#include <QCoreApplication>

namespace ProcessSwitches {

namespace {

constexpr auto quickAddSwitch = QLatin1StringView("--quick-add");

} // namespace

const TestSwitches &current()
{
    static const TestSwitches switches = [] {
        QStringList arguments = QCoreApplication::arguments().mid(1);
        arguments.removeAll(quickAddSwitch);
        return TestSwitches::fromArguments(arguments);
    }();
    return switches;
}

bool quickAdd()
{
    return QCoreApplication::arguments().mid(1).contains(quickAddSwitch);
}

} // namespace ProcessSwitches
