// The first two phases of a pass: what the planner cannot move. The day's fixed events go down
// first (a meeting that two sources both report becomes one item), then the settled items of the
// previous plan of the day.

#include "model/ItemDetails.h"
#include "model/ItemID.h"
#include "model/TextOrder.h"
#include "model/TitleMatcher.h"
#include "planner/PlannerRun.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

void PlannerRun::placeFixed()
{
    const Calendar &cal = m_input.calendar;
    const QDateTime dayStart = Interval::instant(m_dayStart);
    QDateTime dayEndTime = cal.addDays(dayStart, 1);
    const qint64 dayEnd = dayEndTime.isValid() ? Interval::ms(dayEndTime) : m_dayStart + 86'400'000;
    // When the user sleeps after midnight, the day's events may reach into the night.
    const qint64 cutoff = std::max(dayEnd, m_frame.end);

    // The events are sorted in place of copies and copied once, as they are taken: on a day of
    // thousands of events every copy of the whole list costs milliseconds.
    std::vector<const PlanItem *> events;
    events.reserve(std::size_t(m_input.fixedEvents.size()));
    for (const PlanItem &event : std::as_const(m_input.fixedEvents)) {
        const qint64 start = Interval::ms(event.start);
        if (start < dayEnd && start + msOfSeconds(event.duration) > m_dayStart)
            events.push_back(&event);
    }
    std::stable_sort(events.begin(), events.end(), [](const PlanItem *a, const PlanItem *b) {
        if (a->start != b->start)
            return a->start < b->start;
        return TextOrder::less(a->id, b->id);
    });

    QList<PlanItem> accepted;
    accepted.reserve(qsizetype(events.size()));
    // Room for every later phase too: growing the list beyond thousands of events moves them all.
    const qsizetype later
        = (m_prev ? m_prev->items.size() : 0) + m_input.routines.size() + 2 * m_input.openTasks.size() + 32;
    m_items.reserve(m_items.size() + qsizetype(events.size()) + later);
    // The sources each accepted event came from, one bit per source: a set per event would cost an
    // allocation for each of thousands of events.
    std::vector<quint32> sourcesOf;
    sourcesOf.reserve(events.size());
    const auto bitOf = [](ItemSource source) { return quint32(1) << unsigned(source); };
    QSet<int> merged;
    // Only an event with the same start can take another in, and by start those are the last
    // ones accepted: the run from `sameStart` on, with every source any of them came from. A
    // crowd of one calendar's events thus costs no comparisons at all.
    qsizetype sameStart = 0;
    quint32 runSources = 0;
    for (const PlanItem *pulled : events) {
        PlanItem event = *pulled;
        event.isFixed = true;
        const qint64 start = Interval::ms(event.start);
        if (start + msOfSeconds(event.duration) > cutoff)
            event.duration = double(cutoff - start) / 1000.0;
        if (event.sourceKeys.isEmpty())
            event.sourceKeys = { event.id };
        if (sameStart < accepted.size() && accepted[sameStart].start != event.start) {
            sameStart = accepted.size();
            runSources = 0;
        }

        // Two events of the same source are never merged; the first one of another source with
        // the same start and a matching title takes this one in.
        int duplicate = -1;
        const quint32 own = bitOf(event.source);
        if ((runSources & ~own) != 0) {
            for (qsizetype i = sameStart; i < accepted.size(); ++i) {
                if (!(sourcesOf[std::size_t(i)] & own) && TitleMatcher::match(accepted[i].title, event.title)) {
                    duplicate = int(i);
                    break;
                }
            }
        }
        runSources |= own;
        if (duplicate < 0) {
            accepted.append(std::move(event));
            sourcesOf.push_back(own);
            continue;
        }

        PlanItem &kept = accepted[duplicate];
        bool keysChanged = false;
        const QStringList keysBefore = kept.sourceKeys;
        for (const QString &key : std::as_const(event.sourceKeys)) {
            if (!keysBefore.contains(key)) {
                kept.sourceKeys.append(key);
                keysChanged = true;
            }
        }
        const qint64 keptStart = Interval::ms(kept.start);
        const qint64 end = std::max(keptStart + msOfSeconds(kept.duration), start + msOfSeconds(event.duration));
        kept.duration = double(end - keptStart) / 1000.0;
        kept.isMustDo = kept.isMustDo || event.isMustDo;
        kept.details = kept.details ? kept.details->filled(event.details) : event.details;
        if (keysChanged)
            merged.insert(duplicate);
        sourcesOf[std::size_t(duplicate)] |= own;
    }

    QSet<QString> formerIDsTaken;
    for (int i = 0; i < accepted.size(); ++i) {
        PlanItem &event = accepted[i];
        // What the user did with the event earlier today survives the replan. A plan saved before
        // the occurrences of a series got names of their own knows the day's first occurrence as
        // the series' key and the day; that item hands its state on once, and is not kept beside.
        const PlanItem *before = previousItem(event.id);
        if (!before && m_prev && !event.sourceKeys.isEmpty()) {
            const QString former = event.sourceKeys.first() + u'@' + m_dayKey;
            if (former != event.id && !formerIDsTaken.contains(former)) {
                before = previousItem(former);
                if (before) {
                    formerIDsTaken.insert(former);
                    m_usedIDs.insert(former);
                }
            }
        }
        if (before && before->status != ItemStatus::Open)
            event.status = before->status;
        event.isMustDo = event.isMustDo || isMust(event.id, event.sourceKeys);
        if (merged.contains(i))
            m_logged.append(change(PlanChange::Kind::Merged, event.title, event.sourceKeys.join(u'+')));

        if (m_sick && event.status == ItemStatus::Open && event.category == Category::Body) {
            leaveOut(event.id, event.title);
            addRest(u"rest:"_s + event.id + u'@' + m_dayKey, text(u"health.restInstead"_s, u"Ausruhen"_s),
                Interval::ms(event.start), event.duration);
            continue;
        }
        add(std::move(event));
    }
}

void PlannerRun::keepClosed()
{
    if (!m_prev)
        return;
    QSet<QString> routineIDs;
    for (const Routine &routine : std::as_const(m_input.routines))
        routineIDs.insert(routine.id);
    QSet<QString> taskIDs;
    for (const OpenTask &task : std::as_const(m_input.openTasks))
        taskIDs.insert(task.id);

    for (const PlanItem &item : m_prev->items) {
        if (m_usedIDs.contains(item.id))
            continue;
        bool keep = item.status != ItemStatus::Open;
        if (!keep && !item.isFixed && Interval::ms(item.start) + msOfSeconds(item.duration) <= m_now) {
            // An open block that already ended stays visible as missed while its owner exists.
            if (item.source != ItemSource::Routine) {
                keep = taskIDs.contains(ItemID::taskID(item.id));
            } else if (item.id.startsWith(u"routine:"_s)) {
                const qsizetype at = item.id.lastIndexOf(u'@');
                const qsizetype from = qsizetype(std::char_traits<char>::length("routine:"));
                keep = at >= from && routineIDs.contains(item.id.mid(from, at - from));
            }
        }
        if (keep)
            add(item);
    }
}
