/*
 * Works on a copy, so the caller's order stays unchanged.
 */
#include "settings/ProviderOrder.h"

namespace ProviderOrder {

std::optional<QList<LLMProvider>> moved(const QList<LLMProvider> &order, int index, int step)
{
    // Widened before adding, so on 64-bit platforms the sum cannot overflow.
    const qsizetype target = qsizetype(index) + step;
    if (index < 0 || index >= order.size() || target < 0 || target >= order.size())
        return std::nullopt;
    QList<LLMProvider> result = order;
    result.swapItemsAt(index, target);
    return result;
}

} // namespace ProviderOrder
