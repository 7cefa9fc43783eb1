#pragma once

// Small state documents for tests of the operations on it: plan items, tasks and a plan day.

#include "JsonFixture.h"
#include "model/StoredState.h"

#include <QStringList>

namespace StateBuilders {

// A state document from a single-quoted JSON fixture; a fixture that doesn't decode ends the test.
inline StoredState decoded(const QByteArray &singleQuoted, const QDateTime &now)
{
    auto state = StoredState::decode(JsonFixture::parse(singleQuoted), now);
    if (!state)
        qFatal("bad fixture: %s", qPrintable(state.error.message));
    return *state.value;
}

// A movable block of a task (or a routine or event, by source), `minutes` long.
inline PlanItem item(const QString &id, const QDateTime &start, int minutes, ItemSource source = ItemSource::QuickInput,
    ItemStatus status = ItemStatus::Open)
{
    PlanItem i;
    i.id = id;
    i.title = QStringLiteral("Item ") + id;
    i.category = source == ItemSource::Routine ? Category::Body : Category::Focus;
    i.start = start;
    i.duration = minutes * 60.0;
    i.source = source;
    i.status = status;
    return i;
}

inline PlanItem fixedEvent(const QString &id, const QDateTime &start, int minutes)
{
    PlanItem i = item(id, start, minutes, ItemSource::AppleCalendar);
    i.isFixed = true;
    i.category = Category::Project;
    return i;
}

inline OpenTask task(const QString &id, int minutes, ItemSource source = ItemSource::QuickInput)
{
    OpenTask t;
    t.id = id;
    t.title = QStringLiteral("Item ") + id;
    t.category = Category::Focus;
    t.estimate = minutes * 60.0;
    t.source = source;
    return t;
}

inline StoredState stateOn(const QString &day)
{
    StoredState s;
    s.plan.day = day;
    return s;
}

inline QStringList ids(const QList<PlanItem> &items)
{
    QStringList out;
    for (const PlanItem &i : items)
        out.append(i.id);
    return out;
}

inline QStringList ids(const QList<OpenTask> &tasks)
{
    QStringList out;
    for (const OpenTask &t : tasks)
        out.append(t.id);
    return out;
}

inline const OpenTask *findTask(const StoredState &s, const QString &id)
{
    for (const OpenTask &t : s.openTasks) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

inline const PlanItem *findItem(const StoredState &s, const QString &id)
{
    for (const PlanItem &i : s.plan.items) {
        if (i.id == id)
            return &i;
    }
    return nullptr;
}

} // namespace StateBuilders
