/*
 * Times the conversion between a year of state and JSON text, wholly in memory. yearOfUse builds
 * the same state for each benchmark before its loop. Encoding is measured twice, once down to the
 * text and once as the tree alone, so the difference between the two is the cost of writing the
 * text. Decoding starts from the bytes and covers both the parsing and the rebuilding of the
 * state.
 */
#include "model/StoredState.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// A year of use: 365 history records, a full plan, open tasks, reminders with notes and goals.
StoredState yearOfUse()
{
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc());
    StoredState state;
    for (int day = 0; day < 365; ++day) {
        const QString key = start.addDays(day).date().toString(Qt::ISODate);
        DayRecord record;
        record.day = key;
        record.doneRoutineIDs = { QStringLiteral("sport"), QStringLiteral("journal") };
        record.minutesByCategory = { { QStringLiteral("focus"), 240 }, { QStringLiteral("body"), 45 } };
        record.goalSteps = { { QStringLiteral("G1"), 2 } };
        state.history.insert(key, record);
    }
    for (int i = 0; i < 30; ++i) {
        PlanItem item;
        item.id = QStringLiteral("T%1").arg(i);
        item.title = QStringLiteral("Block %1").arg(i);
        // Half-hour steps: the first block starts at 08:00 and the last, i = 29, at 22:30.
        item.start = start.addSecs(i * 1800);
        item.duration = 1800;
        item.sourceKeys = { QStringLiteral("yarvo:%1").arg(i) };
        state.plan.items.append(item);
        OpenTask task;
        task.id = item.id;
        task.title = item.title;
        task.estimate = 3600;
        task.source = ItemSource::Yarvo;
        task.sourceKeys = item.sourceKeys;
        state.openTasks.append(task);
        Reminder reminder;
        reminder.id = QStringLiteral("R%1").arg(i);
        reminder.title = item.title;
        reminder.due = item.start;
        state.reminders.append(reminder);
        // The key is the reminder's id behind a prefix, from reminder:R0 to reminder:R29. The
        // braces fill the fields by position, so the order of the fields in ItemExtras and
        // Attachment matters.
        state.extras.insert(QStringLiteral("reminder:R%1").arg(i),
            ItemExtras { { Attachment { QStringLiteral("A%1").arg(i), Attachment::Kind::Link,
                             QStringLiteral("example.org"), QStringLiteral("https://example.org"), start } },
                QStringLiteral("note"), start });
    }
    state.plan.day = QStringLiteral("2025-12-31");
    return state;
}

} // namespace

static void encodeYearOfUse(benchmark::State &bench)
{
    const StoredState state = yearOfUse();
    for (auto _ : bench)
        benchmark::DoNotOptimize(QJsonDocument(state.toJson().toObject()).toJson());
}
BENCHMARK(encodeYearOfUse)->Unit(benchmark::kMillisecond);

static void decodeYearOfUse(benchmark::State &bench)
{
    const QByteArray file = QJsonDocument(yearOfUse().toJson().toObject()).toJson();
    // A fixed time instead of the system clock gives decode the same input on every run.
    const QDateTime now(QDate(2025, 12, 31), QTime(9, 0), QTimeZone::utc());
    for (auto _ : bench)
        benchmark::DoNotOptimize(StoredState::decode(QJsonDocument::fromJson(file).object(), now));
}
BENCHMARK(decodeYearOfUse)->Unit(benchmark::kMillisecond);

// Our part of a save: the JSON tree without the text.
static void toJsonOnly(benchmark::State &bench)
{
    const StoredState state = yearOfUse();
    for (auto _ : bench)
        benchmark::DoNotOptimize(state.toJson());
}
BENCHMARK(toJsonOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
