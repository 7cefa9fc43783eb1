#pragma once

// Clearing the debris of a day that went differently than planned, before it is planned again.

#include <QDateTime>
#include <QSet>
#include <QString>

struct StoredState;

namespace TidyUp {

// Skips overdue routine blocks, frees overdue task items for a new placement, and names the
// tasks whose new placement the replan should account for.
QSet<QString> prepare(StoredState &state, const QDateTime &now, const QDateTime &dayStart);

} // namespace TidyUp
