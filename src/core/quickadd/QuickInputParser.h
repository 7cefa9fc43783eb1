#pragma once

// The pure half of refining a quick input with a language model: the instructions, the message
// that carries the typed line, the reading of the model's answer into a task, and the plain
// task used when no model answers usefully.

#include "model/OpenTask.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace QuickInputParser {

// Longest title and first step, in user-perceived characters.
inline constexpr qsizetype titleLimit = 120;
inline constexpr qsizetype firstStepLimit = 140;

// The fixed system text: one JSON object with the keys title, category, estimateMinutes,
// deadline, splittable and firstStep.
const QString &systemPrompt();

// "Today is <day key> (weekday <1…7>, 1 = Sunday).\nInput: <text>".
QString userPrompt(const QString &text, const QDateTime &now, const Calendar &calendar);

// The task an answer describes, or nothing when the answer holds no JSON object with a numeric
// "estimateMinutes". `original` is the typed line; it is the title when the answer gives none.
std::optional<OpenTask> parse(
    QStringView response, const QString &original, const QDateTime &now, const Calendar &calendar, const QString &id);

// The line itself as a 30-minute focus task.
OpenTask heuristic(const QString &text, const QString &id);

// The start of the day a "YYYY-MM-DD" text names; nothing for any other text or a date the
// calendar would carry into the next month.
std::optional<QDateTime> parseDay(QStringView text, const Calendar &calendar);

} // namespace QuickInputParser
