// How reminders appear in the day: as zero-length items beside the plan.

#include "model/PlanItem.h"
#include "model/Reminder.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PlanItem Reminder::planItem() const
{
    PlanItem item;
    item.id = u"reminder:"_s + id;
    item.title = title;
    item.category = Category::Project;
    item.start = due;
    item.duration = 0;
    item.isFixed = false;
    item.isMustDo = false;
    item.source = ItemSource::Manual;
    item.status = doneAt ? ItemStatus::Done : ItemStatus::Open;
    item.postponeCount = 0;
    return item;
}

QList<PlanItem> Reminder::items(const QList<Reminder> &reminders, const QDateTime &dayStart, const QDateTime &dayEnd)
{
    QList<PlanItem> items;
    for (const Reminder &reminder : reminders) {
        // Open reminders of earlier days stay on the list until they are done.
        if (reminder.due < dayEnd && (!reminder.doneAt || *reminder.doneAt >= dayStart))
            items.append(reminder.planItem());
    }
    std::stable_sort(items.begin(), items.end(), [](const PlanItem &a, const PlanItem &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.id < b.id;
    });
    return items;
}
