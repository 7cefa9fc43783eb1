#pragma once

// Identifiers derived from content, so that a replan reproduces the identifiers of the changes it
// finds again and never records one twice.

#include <QStringView>
#include <QUuid>

namespace Planner {

// The UUID of a text seed: the 16 bytes are two 64-bit FNV-1a hashes of the seed's UTF-8 bytes,
// each written least significant byte first. The second hash starts from the offset basis with
// its two 32-bit halves swapped. No version or variant bits are set: the value only has to be the
// same in every run and on every machine.
QUuid stableUUID(QStringView seed);

} // namespace Planner
