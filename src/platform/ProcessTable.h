#pragma once

// The programs running on this computer, as far as this user may see them.

#include <QStringList>

class ProcessTable
{
public:
    virtual ~ProcessTable() = default;

    // The executable file of every process this user may inspect, one entry per process.
    // Reads the whole table each time, so it may be slow: callers run it off the main thread.
    // Safe to call from any thread.
    virtual QStringList executablePaths() const = 0;
};
