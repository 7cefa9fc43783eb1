#pragma once

// Where a floating panel such as quick add opens: on the screen under the pointer, centred in its
// usable area, its top edge a share of the usable height (quick add: 28 %) below the usable top.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace QuickAddPanelPosition {

struct Screen
{
    QRect geometry; // the whole monitor
    QRect usable; // what docks and panels leave free
};

inline constexpr double topFraction = 0.28;

// The panel's top-left corner. The first screen whose geometry holds the pointer is used, else
// `primary` (an index into `screens`); nothing without screens, so the panel stays where it is.
std::optional<QPoint> topLeft(
    const QList<Screen> &screens, qsizetype primary, QPoint pointer, QSize panel, double fromTop = topFraction);

} // namespace QuickAddPanelPosition
