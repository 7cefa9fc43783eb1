#pragma once

// A postponed task handed to a coding agent: the Markdown file it is told to carry out, and the
// file's name. The texts are fixed German; the interface language does not change them.

#include "support/Calendar.h"

#include <QDateTime>
#include <QString>

struct PlanItem;

namespace AgentTask {

inline constexpr auto suffix = "_agent-task.md";

// "<day key>_<HHmmss>_agent-task.md" for the writing time, with "-<n>" after the time for the
// n-th further file of the same second, so two hand-overs never share a file.
QString fileName(const QDateTime &now, const Calendar &calendar, int counter = 0);
// The title as a heading, the category, the planned minutes, the first step when there is one,
// how often the task was postponed, then the notes when there are any; a final line feed.
QString markdown(const PlanItem &item);

} // namespace AgentTask
