/*
 * Classifies an item at one moment through ordered checks, each relying on the earlier ones having
 * failed.
 */
#include "planner/ItemTimeState.h"

#include "model/PlanItem.h"
#include "planner/Interval.h"

ItemTimeState timeState(const PlanItem &item, const QDateTime &at)
{
    if (item.status == ItemStatus::Done)
        return ItemTimeState::Done;
    const qint64 t = Interval::ms(at);
    const qint64 start = Interval::ms(item.start);
    if (t < start)
        return ItemTimeState::Upcoming;
    // The end is exclusive, so an item of no length is never Now.
    if (t < start + msOfSeconds(item.duration))
        return ItemTimeState::Now;
    if (item.status == ItemStatus::Open && !item.isFixed && item.category != Category::Pause)
        return ItemTimeState::Overdue;
    return ItemTimeState::Past;
}
