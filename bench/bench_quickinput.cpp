#include "quickadd/QuickInputParser.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// A model's answer as it usually comes: a short preface, the object in a fenced block, every key.
static const QString answer
    = u"Here is the task:\n```json\n{\"title\": \"Steuererklärung 2024 fertig machen\", \"category\": \"project\", "
      "\"estimateMinutes\": 150, \"deadline\": \"2025-03-31\", \"splittable\": true, \"firstStep\": "
      "\"Belege der Handwerker heraussuchen\"}\n```"_s;

static void parseTypicalAnswer(benchmark::State &state)
{
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1741078800, QTimeZone::utc()); // Tuesday, 4 March 2025
    const QString line = u"Steuererklärung bis Ende März, ca. 2-3 Stunden"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuickInputParser::parse(answer, line, now, calendar, u"T1"_s));
}
BENCHMARK(parseTypicalAnswer);

// The longest title the answer may carry, cut at 120 user-perceived characters.
static void parseAnswerWithLongTitle(benchmark::State &state)
{
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1741078800, QTimeZone::utc());
    QString title;
    for (int i = 0; i < 100; ++i)
        title += u"Ré\u0301union 👍🏽 "_s;
    const QString withLongTitle = u"{\"estimateMinutes\": 45, \"title\": \""_s + title + u"\"}"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuickInputParser::parse(withLongTitle, u"x"_s, now, calendar, u"T1"_s));
}
BENCHMARK(parseAnswerWithLongTitle);

BENCHMARK_MAIN();
