#pragma once

// The threads that read the calendar folders. A folder may hold what keeps a read busy for
// seconds inside a library call that cannot be interrupted, and quitting must not wait for that:
// the reads run on a pool of their own that is never destroyed, so the application's end does not
// wait for it as it waits for the global pool.

#include <QThreadPool>

#include <chrono>

namespace CalendarReads {

QThreadPool *pool();

// Waits at most `timeout` for the reads under way to end; false when one still runs.
bool settle(std::chrono::milliseconds timeout);

} // namespace CalendarReads
