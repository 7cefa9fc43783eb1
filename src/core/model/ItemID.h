#pragma once

// What a plan item's identifier says about the task behind it.

#include <QString>
#include <QStringView>

namespace ItemID {

// The task identifier of a plan item identifier: a trailing "#" followed by numerals is cut off,
// so the chunks T, T#1 and T#12 of a task all name T. Anything else is returned whole.
QString taskID(QStringView itemID);

} // namespace ItemID
