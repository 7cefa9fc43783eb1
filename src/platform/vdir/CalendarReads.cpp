#include "vdir/CalendarReads.h"

namespace CalendarReads {

QThreadPool *pool()
{
    // Never deleted: its destructor would wait for a read under way.
    static QThreadPool *const reads = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(2);
        return created;
    }();
    return reads;
}

bool settle(std::chrono::milliseconds timeout)
{
    return pool()->waitForDone(int(timeout.count()));
}

} // namespace CalendarReads
