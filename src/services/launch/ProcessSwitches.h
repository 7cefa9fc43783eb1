#pragma once

// The launch switches of this process. They are read from the process arguments once, on first
// use after the application object exists, and stay fixed for the life of the process.

#include "launch/TestSwitches.h"

namespace ProcessSwitches {
const TestSwitches &current();
} // namespace ProcessSwitches
