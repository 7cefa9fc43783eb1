#include "quickadd/QuickAddPanelPosition.h"

#include <cmath>

namespace QuickAddPanelPosition {

std::optional<QPoint> topLeft(
    const QList<Screen> &screens, qsizetype primary, QPoint pointer, QSize panel, double fromTop)
{
    const Screen *chosen = nullptr;
    for (const Screen &screen : screens) {
        if (screen.geometry.contains(pointer)) {
            chosen = &screen;
            break;
        }
    }
    if (!chosen && primary >= 0 && primary < screens.size())
        chosen = &screens[primary];
    if (!chosen)
        return std::nullopt;
    const QRect &area = chosen->usable;
    // Doubles, so the centre of an odd width rounds the same way on every screen.
    const double x = area.x() + area.width() / 2.0 - panel.width() / 2.0;
    const double y = area.y() + fromTop * area.height();
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

} // namespace QuickAddPanelPosition
