#include "launch/ProcessSwitches.h"

#include <QCoreApplication>

namespace ProcessSwitches {

const TestSwitches &current()
{
    static const TestSwitches switches = TestSwitches::fromArguments(QCoreApplication::arguments().mid(1));
    return switches;
}

} // namespace ProcessSwitches
