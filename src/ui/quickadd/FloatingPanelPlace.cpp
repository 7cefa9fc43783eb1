/*
 * Pairs each screen's full geometry with its usable area, in Qt's order, and leaves the choice of
 * screen and the arithmetic to `QuickAddPanelPosition`.
 */
#include "FloatingPanelPlace.h"

#include "WindowSystem.h"
#include "quickadd/QuickAddPanelPosition.h"

#include <QGuiApplication>
#include <QScreen>

namespace FloatingPanelPlace {

std::optional<QPoint> topLeft(const WindowSystem &windows, QSize panel, double fromTop)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QuickAddPanelPosition::Screen> areas;
    for (QScreen *screen : screens)
        areas.append({ screen->geometry(), windows.usableArea(screen) });
    // Indexes `areas` too, since both lists share one order; -1 without a primary screen.
    const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen());
    return QuickAddPanelPosition::topLeft(areas, primary, windows.pointer().position, panel, fromTop);
}

} // namespace FloatingPanelPlace
