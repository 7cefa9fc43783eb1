#include "WriteBackQueue.h"

using namespace Qt::StringLiterals;

WriteBackQueue WriteBackQueue::fromJson(const QJsonValue &value)
{
    // Each member on its own: in a salvage one damaged member does not cost the other two.
    const Json::ObjectReader r(value);
    WriteBackQueue queue;
    queue.pending = r.field("pending"_L1, QMap<QString, QDateTime>());
    queue.written = r.field("written"_L1, QMap<QString, QString>());
    queue.reopening = r.field("reopening"_L1, QSet<QString>());
    return queue;
}

QJsonValue WriteBackQueue::toJson() const
{
    return Json::ObjectWriter()
        .set("pending"_L1, pending)
        .set("written"_L1, written)
        .set("reopening"_L1, reopening)
        .object();
}
