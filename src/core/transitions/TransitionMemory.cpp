/*
 * Rolls the memory to a new day, grants the day's single extension and converts the memory to and
 * from JSON. All stored times go through one pair of helpers, which count seconds with millisecond
 * fractions from a fixed instant, so both directions must keep using the same reference.
 */
#include "transitions/TransitionMemory.h"

#include "model/DayKey.h"
#include "support/Json.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The stored times count from this instant, so stored memories keep their meaning.
const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// Far beyond any real time, yet small enough that milliseconds fit in 64 bits.
constexpr double largestStoredSeconds = 1e12;

std::optional<QDateTime> readTime(const Json::ObjectReader &reader, QLatin1StringView key)
{
    const std::optional<double> seconds = reader.optional<double>(key);
    if (!seconds)
        return std::nullopt;
    // Has to come before the multiplication and rounding, whose result is not defined once it no
    // longer fits the integer type.
    if (std::abs(*seconds) > largestStoredSeconds)
        Json::fail(Json::DecodeError::Kind::DataCorrupted, u"%1: the time lies out of range"_s.arg(key));
    // Rounding to whole milliseconds undoes the tiny error left by the division in `writeTime`:
    // 1.5 becomes exactly 1500.
    const QDateTime time = referenceDate().addMSecs(qint64(std::llround(*seconds * 1000.0)));
    // The first limit is about 31,700 years, so a number can pass it and still be refused here.
    if (!Json::isStorableInstant(time))
        Json::fail(Json::DecodeError::Kind::DataCorrupted, u"%1: the time lies out of range"_s.arg(key));
    return time;
}

void writeTime(Json::ObjectWriter &writer, QLatin1StringView key, const std::optional<QDateTime> &time)
{
    if (time)
        writer.set(key, double(referenceDate().msecsTo(*time)) / 1000.0);
}

} // namespace

void TransitionMemory::rollIfNeeded(const QDateTime &now, const Calendar &calendar)
{
    const QString today = DayKey::string(now, calendar);
    // Compares for equality only, so a clock set back to an earlier day also starts afresh, and
    // repeated calls on one day change nothing.
    if (today == day)
        return;
    *this = TransitionMemory {};
    day = today;
}

bool TransitionMemory::extendWorkday(const QDateTime &now)
{
    if (extendedAt || checkedOutAt)
        return false;
    // This is the lasting mark of the extension: `unlockedUntil` runs out after 15 minutes, while
    // `extendedAt` stays until the day changes and makes a second call return false.
    extendedAt = now;
    unlockedUntil = now.addSecs(extensionSeconds);
    return true;
}

TransitionMemory TransitionMemory::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader reader(json);
    TransitionMemory memory;
    memory.day = reader.required<QString>("day"_L1);
    memory.acked = reader.required<QSet<Ack>>("acked"_L1);
    memory.unlockedUntil = readTime(reader, "unlockedUntil"_L1);
    memory.feierabendScreenDismissed = reader.required<bool>("feierabendScreenDismissed"_L1);
    memory.breakUntil = readTime(reader, "breakUntil"_L1);
    memory.sittingSnoozedUntil = readTime(reader, "sittingSnoozedUntil"_L1);
    memory.whyAskedAt = readTime(reader, "whyAskedAt"_L1);
    memory.checkedOutAt = readTime(reader, "checkedOutAt"_L1);
    memory.extendedAt = readTime(reader, "extendedAt"_L1);
    return memory;
}

QJsonValue TransitionMemory::toJson() const
{
    Json::ObjectWriter writer;
    writer.set("day"_L1, day).set("acked"_L1, acked).set("feierabendScreenDismissed"_L1, feierabendScreenDismissed);
    writeTime(writer, "unlockedUntil"_L1, unlockedUntil);
    writeTime(writer, "breakUntil"_L1, breakUntil);
    writeTime(writer, "sittingSnoozedUntil"_L1, sittingSnoozedUntil);
    writeTime(writer, "whyAskedAt"_L1, whyAskedAt);
    writeTime(writer, "checkedOutAt"_L1, checkedOutAt);
    writeTime(writer, "extendedAt"_L1, extendedAt);
    return writer.object();
}
