#pragma once

// Moving a language-model provider up or down the order the router tries them in.

#include "model/Enums.h"

#include <QList>

#include <optional>

namespace ProviderOrder {

// The order with the entry at `index` swapped with its neighbour `step` places away; nothing when
// either position lies outside the list, so nothing is written and no replan runs.
std::optional<QList<LLMProvider>> moved(const QList<LLMProvider> &order, int index, int step);

} // namespace ProviderOrder
