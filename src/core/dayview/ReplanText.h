#pragma once

// The short sentence that tells what a replan did: the conflicts it resolved, the tasks it placed
// and deferred, or only that it reordered the day.

#include "planner/ReplanReport.h"
#include "views/UiTexts.h"

namespace ReplanText {

QString text(const ReplanReport &report, const UiTexts &texts);

} // namespace ReplanText
