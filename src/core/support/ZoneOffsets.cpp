/*
 * Answers by binary search in an ascending list of transitions, which the first question fills
 * from the zone. Both queries fetch it through table() and then tell three cases apart: a zone
 * without transitions is answered from its one offset, times outside the span go to the zone
 * itself, and the rest are looked up.
 */
#include "support/ZoneOffsets.h"

#include <algorithm>

namespace {

// 1970-01-01 to 2100-01-01 in UTC: every day the planner, its history and its users' calendars
// deal with.
constexpr qint64 spanStart = 0;
constexpr qint64 spanEnd = 4'102'444'800'000;

QDateTime utcFromMSecs(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

} // namespace

ZoneOffsets::ZoneOffsets(const QTimeZone &zone)
    : m_zone(zone)
    , m_table(std::make_shared<Table>())
{ }

// Half-open, like the filter that fills the table: the end itself is already outside.
bool ZoneOffsets::covers(qint64 utcMSecs)
{
    return utcMSecs >= spanStart && utcMSecs < spanEnd;
}

const ZoneOffsets::Table &ZoneOffsets::table() const
{
    Table &table = *m_table;
    // Threads that arrive during the build wait for it. Afterwards nothing writes to the table, so
    // it is read without a lock.
    std::call_once(table.built, [&] {
        // Read before the check for transitions, because a fixed zone answers with it too.
        table.initial = m_zone.offsetFromUtc(utcFromMSecs(spanStart));
        if (!m_zone.hasTransitions()) {
            table.fixed = true;
            return;
        }
        // The zone includes both ends of the interval, hence one millisecond less.
        const QTimeZone::OffsetDataList all = m_zone.transitions(utcFromMSecs(spanStart), utcFromMSecs(spanEnd - 1));
        table.transitions.reserve(all.size());
        for (const QTimeZone::OffsetData &data : all) {
            const qint64 at = data.atUtc.toMSecsSinceEpoch();
            // Only moments within the span and in order: a zone's data can repeat the span's start.
            if (at <= spanStart || at >= spanEnd
                || (!table.transitions.isEmpty() && at <= table.transitions.constLast().at))
                continue;
            table.transitions.append({ at, data.offsetFromUtc });
        }
    });
    return table;
}

int ZoneOffsets::offsetAt(qint64 utcMSecs) const
{
    const Table &known = table();
    if (known.fixed)
        return known.initial;
    if (!covers(utcMSecs))
        return m_zone.offsetFromUtc(utcFromMSecs(utcMSecs));
    // The last transition at or before the instant.
    const auto after = std::upper_bound(known.transitions.cbegin(), known.transitions.cend(), utcMSecs,
        [](qint64 instant, const Transition &transition) { return instant < transition.at; });
    // The search finds the first transition later than the instant, so the one before it is in
    // force. With transitions at 100 and 200, instant 200 takes the second offset, 199 the first,
    // and 99 the initial one.
    return after == known.transitions.cbegin() ? known.initial : std::prev(after)->offset;
}

std::optional<qint64> ZoneOffsets::transitionBetween(qint64 after, qint64 before) const
{
    const Table &known = table();
    if (known.fixed || before <= after)
        return std::nullopt;
    // One end outside is enough to ask the zone, as the table could miss a transition beyond its
    // span.
    if (!covers(after) || !covers(before)) {
        const QTimeZone::OffsetData next = m_zone.nextTransition(utcFromMSecs(after));
        if (!next.atUtc.isValid())
            return std::nullopt;
        const qint64 at = next.atUtc.toMSecsSinceEpoch();
        return at > after && at < before ? std::optional(at) : std::nullopt;
    }
    // Both bounds are exclusive: with transitions at 100 and 200, asking between 100 and 200 finds
    // nothing, between 100 and 201 it finds 200.
    const auto next = std::upper_bound(known.transitions.cbegin(), known.transitions.cend(), after,
        [](qint64 instant, const Transition &transition) { return instant < transition.at; });
    if (next == known.transitions.cend() || next->at >= before)
        return std::nullopt;
    return next->at;
}
