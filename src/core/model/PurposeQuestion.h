#pragma once

// Whether the detail card of a plan item asks what the block is for.

#include "model/BlockPurpose.h"
#include "model/Goal.h"
#include "model/PlanItem.h"

#include <QList>
#include <QMap>

namespace PurposeQuestion {

// Only fixed blocks from outside sources are asked about, once per purpose key, and not when a
// goal's keyword already claims the block.
bool shouldAsk(const PlanItem &item, const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes);

} // namespace PurposeQuestion
