/*
 * Hands out the stored evening blocks and recomputes them only when the key changes; the reference
 * points at the member, whose content a later call may replace.
 */
#include "transitions/FeierabendBlockCache.h"

#include "transitions/TransitionPolicy.h"

const QList<PlanItem> &FeierabendBlockCache::around(
    const QDateTime &now, const DaySettings &settings, const Calendar &calendar, const TextLookup &texts)
{
    Key key { calendar.date(now), settings, calendar, TransitionPolicy::feierabendBlockTitle(texts) };
    if (key != m_key) {
        m_blocks = TransitionPolicy::feierabendBlocks(now, settings, calendar, texts);
        m_key = std::move(key);
    }
    return m_blocks;
}
