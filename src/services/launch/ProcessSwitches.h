#pragma once

// The launch switches of this process. They are read from the process arguments once, on first
// use after the application object exists, and stay fixed for the life of the process.

#include "launch/TestSwitches.h"

namespace ProcessSwitches {
// The test switches ("-name value" pairs).
const TestSwitches &current();
// Whether the process was started with "--quick-add", the command a shortcut of the desktop's own
// keyboard settings runs: the quick-add panel opens, in the running instance if there is one. It
// counts in a normal run too, and stands alone: it never pairs with the argument after it.
bool quickAdd();
} // namespace ProcessSwitches
