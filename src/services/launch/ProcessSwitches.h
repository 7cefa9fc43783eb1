#pragma once

// The launch switches of this process. They are read from the process arguments once, on first
// use after the application object exists, and stay fixed for the life of the process.

#include "launch/LaunchArguments.h"

namespace ProcessSwitches {
// The test switches ("-name value" pairs).
const TestSwitches &current();
// Whether the process was started with "--quick-add": the quick-add panel opens, in the running
// instance if there is one. It counts in a normal run too.
bool quickAdd();
} // namespace ProcessSwitches
