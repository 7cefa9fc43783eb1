#pragma once

// Where a floating panel of quick capture (the quick-add panel, the reminder sheet) opens on the
// screens as they are now: on the screen under the pointer, else the primary one, centred in its
// usable area, its top `fromTop` of the usable height below the usable top. Nothing without
// screens, so the panel stays where it is.

#include <QPoint>
#include <QSize>

#include <optional>

class WindowSystem;

namespace FloatingPanelPlace {

std::optional<QPoint> topLeft(const WindowSystem &windows, QSize panel, double fromTop);

} // namespace FloatingPanelPlace
