// Saving and loading the state file with a year of history: the save runs 0.4 s after every
// change all day long, so it has to stay cheap (target: below 10 ms).

#include "storage/JSONStore.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// All dates of the fixture are offsets from this instant, and loadYear passes it as the time of
// loading. UTC has no clock changes, so addDays(n) always lands on 06:00.
const QDateTime kStart(QDate(2025, 1, 1), QTime(6, 0), QTimeZone::utc());

// Builds both the plan's blocks and the fixed events. The id, title and source key come from n
// alone, so callers must use separate ranges: 0 to 23 for the plan, 1000 to 1039 for the events.
PlanItem item(int n, const QDateTime &start)
{
    PlanItem item;
    item.id = QStringLiteral("task-%1").arg(n);
    item.title = QStringLiteral("Angebot für Kunde %1 nachfassen").arg(n);
    item.category = Category::Sales;
    item.start = start;
    item.duration = 1800;
    item.source = ItemSource::Yarvo;
    item.sourceKeys = { QStringLiteral("yarvo:%1").arg(n) };
    item.firstStep = QStringLiteral("Mail öffnen");
    return item;
}

// A year of daily use: history for every day, a full plan, tasks, events, reminders, notes.
StoredState yearOfUse()
{
    StoredState state;
    state.settings.onboardingDone = true;
    for (int n = 0; n < 8; ++n) {
        Routine routine;
        routine.id = QStringLiteral("routine-%1").arg(n);
        routine.title = QStringLiteral("Routine %1").arg(n);
        routine.duration = 1800;
        routine.weekdays = { 2, 3, 4, 5, 6 };
        // Each window starts where the one before ends: 420 to 480 for n = 0, 840 to 900 for n =
        // 7.
        routine.windowStart = 420 + 60 * n;
        routine.windowEnd = 480 + 60 * n;
        state.routines.append(routine);
    }
    for (int day = 0; day < 365; ++day) {
        DayRecord record;
        // The ISO date is both the record's field and its key in the history. Day 0 gives
        // 2025-01-01 and day 364 gives 2025-12-31, so no insert replaces an earlier record.
        record.day = kStart.addDays(day).date().toString(Qt::ISODate);
        record.doneRoutineIDs
            = { QStringLiteral("routine-0"), QStringLiteral("routine-3"), QStringLiteral("routine-5") };
        record.minutesByCategory = { { QStringLiteral("focus"), 180 }, { QStringLiteral("body"), 45 },
            { QStringLiteral("learning"), 30 }, { QStringLiteral("family"), 90 } };
        record.screenMinutes = day % 40;
        record.postponed = day % 3;
        record.jokersUsed = day % 2;
        record.goalSteps = { { QStringLiteral("goal-1"), 2 }, { QStringLiteral("goal-2"), 1 } };
        state.history.insert(record.day, record);
    }
    for (int n = 0; n < 60; ++n) {
        OpenTask task;
        task.id = QStringLiteral("open-%1").arg(n);
        task.title = QStringLiteral("Offene Aufgabe %1").arg(n);
        task.estimate = 2700;
        task.deadline = kStart.addDays(370 + n);
        task.source = ItemSource::Yarvo;
        task.sourceKeys = { QStringLiteral("yarvo:open-%1").arg(n) };
        task.splittable = n % 2 == 0;
        state.openTasks.append(task);
        state.completableSourceKeys.insert(task.sourceKeys.first());
    }
    state.plan.day = QStringLiteral("2025-12-31");
    // Half-hour blocks without gaps on 2025-12-31, the first at 06:00 and the last from 17:30 to
    // 18:00.
    for (int n = 0; n < 24; ++n)
        state.plan.items.append(item(n, kStart.addDays(364).addSecs(1800 * n)));
    for (int n = 0; n < 100; ++n) {
        PlanChange change;
        change.id = QUuid::createUuid();
        change.kind = PlanChange::Kind::Added;
        change.title = QStringLiteral("Änderung %1").arg(n);
        change.detail = QStringLiteral("08:30");
        change.at = kStart.addDays(364);
        state.plan.changes.append(change);
    }
    for (int n = 0; n < 40; ++n) {
        // Four events a day for ten days, at 06:00, 07:00, 08:00 and 09:00: n = 5 falls on the
        // second day at 07:00.
        PlanItem event = item(1000 + n, kStart.addDays(364 + n / 4).addSecs(3600 * (n % 4)));
        event.isFixed = true;
        event.source = ItemSource::AppleCalendar;
        state.fixedEvents.append(event);
    }
    for (int n = 0; n < 200; ++n)
        state.dismissals.insert(QStringLiteral("yarvo:old-%1").arg(n), Dismissal { std::nullopt, kStart.addDays(n) });
    for (int n = 0; n < 30; ++n) {
        Reminder reminder;
        reminder.id = QStringLiteral("reminder-%1").arg(n);
        reminder.title = QStringLiteral("Erinnerung %1").arg(n);
        reminder.due = kStart.addDays(360 + n);
        state.reminders.append(reminder);
        ItemExtras extras;
        extras.note = QStringLiteral("Eine längere Notiz zu Aufgabe %1, mit ein paar Sätzen Inhalt.").arg(n);
        extras.updatedAt = kStart.addDays(300 + n);
        // Keyed by the id of an open task, so the first 30 of the 60 tasks carry a note.
        state.extras.insert(QStringLiteral("open-%1").arg(n), extras);
    }
    return state;
}

void encodeYear(benchmark::State &bench)
{
    const StoredState state = yearOfUse();
    for (auto _ : bench)
        benchmark::DoNotOptimize(JSONStore::encode(state));
    // One more encoding, after the loop has stopped the timer.
    bench.counters["bytes"] = double(JSONStore::encode(state).bytes.size());
}
BENCHMARK(encodeYear)->Unit(benchmark::kMillisecond);

// Encoding plus the atomic write (temporary file, flushed to disk, renamed into place).
void saveYear(benchmark::State &bench)
{
    const StoredState state = yearOfUse();
    QTemporaryDir dir;
    // filePath only joins the names and does not create the Kolvexa folder in the fresh temporary
    // directory.
    const JSONStore store(dir.filePath(QStringLiteral("Kolvexa/state.json")));
    for (auto _ : bench) {
        // The result of save tests true on failure, hence no negation.
        if (store.save(state))
            bench.SkipWithError("save failed");
    }
}
BENCHMARK(saveYear)->Unit(benchmark::kMillisecond);

void loadYear(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kolvexa/state.json"));
    // The file is written once, outside the timing. An error set before the loop makes it run no
    // iterations, so a missing file is never timed as a load.
    if (JSONStore(path).save(yearOfUse()))
        bench.SkipWithError("save failed");
    for (auto _ : bench) {
        // A new store each time, so its construction is timed too and nothing kept in a store
        // object can shorten the next load.
        JSONStore store(path);
        benchmark::DoNotOptimize(store.load(kStart));
    }
}
BENCHMARK(loadYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
