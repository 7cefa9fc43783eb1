// The quarter-hour rests of a sick workday: the first an hour after work starts, then one every
// 75 minutes, each in the first free quarter hour within half an hour of its nominal start.

#include "planner/PlannerRun.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 firstRestMs = 3600 * 1000;
constexpr qint64 restSpacingMs = 4500 * 1000;
constexpr double restSeconds = 900;
constexpr qint64 restSearchMs = 1800 * 1000;

} // namespace

void PlannerRun::addRest(const QString &id, const QString &title, qint64 start, double duration)
{
    if (m_usedIDs.contains(id))
        return; // e.g. a finished rest kept from the previous plan
    PlanItem item;
    item.id = id;
    item.title = title;
    item.category = Category::Pause;
    item.start = Interval::instant(start);
    item.duration = duration;
    item.isFixed = false;
    item.isMustDo = false;
    item.source = ItemSource::Routine;
    item.sourceKeys = { id };
    item.status = ItemStatus::Open;
    if (const PlanItem *before = previousItem(id); before && before->status != ItemStatus::Open)
        item.status = before->status;
    add(item);
}

void PlannerRun::placeRests()
{
    if (!m_sick || !m_isWorkday)
        return;
    const QString title = text(u"health.rest"_s, u"Pause – hinlegen, trinken"_s);
    const qint64 restMs = msOfSeconds(restSeconds);
    int n = 1;
    for (qint64 t = m_work.start + firstRestMs; t + restMs <= m_work.end; t += restSpacingMs, ++n) {
        const QString id = u"rest:"_s + QString::number(n) + u'@' + m_dayKey;
        if (const PlanItem *before = previousItem(id);
            before && before->status == ItemStatus::Open && before->duration == restSeconds && stillValid(*before)) {
            add(*before);
            continue;
        }
        const qint64 lo = std::max(cursorMs(), t);
        const qint64 hi = std::min(m_work.end, t + restSearchMs);
        for (const Interval &slot : slots(lo, hi, {})) {
            if (slot.end - slot.start >= restMs) {
                addRest(id, title, slot.start, restSeconds);
                break;
            }
        }
    }
}
