#pragma once

// Where a plan item stands at a moment of the day.

#include <QDateTime>

struct PlanItem;

enum class ItemTimeState { Done, Now, Upcoming, Overdue, Past };

// Done whatever the time; otherwise upcoming before its start and now while it runs. Once over,
// an open movable block that is no pause is overdue; everything else (skipped, a fixed event, a
// pause) is past.
ItemTimeState timeState(const PlanItem &item, const QDateTime &at);
