#pragma once

// Rebuilds a state document from the bytes of a damaged state file, key by key, so that one bad
// value costs only that value. Runs in the lossy mode of the decode toolkit: inside each value a
// bad optional field takes its default and a bad list element is dropped.

#include "model/StoredState.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace StateSalvage {

// Nothing when the bytes are not JSON or the top level is no object. `now` stamps dismissals
// migrated from the legacy key "dismissedSourceKeys".
std::optional<StoredState> salvage(const QByteArray &bytes, const QDateTime &now);

} // namespace StateSalvage
