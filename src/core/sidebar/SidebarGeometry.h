#pragma once

// The sidebar's small records and the pure rules about where it sits: the press-and-hold that
// picks it up, its hover state, its frame on a display and the display and edge a drop docks at.
// Rectangles are in Qt's global coordinates (origin top-left, y down).

#include "model/SidebarEdge.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

struct DockPress
{
    enum class Phase { Idle, Pressed, Dragging };

    Phase phase = Phase::Idle;
    // Meaningful only while pressed: where the button went down, and when (seconds of a
    // monotonic clock, the event's timestamp).
    QPointF start;
    double at = 0;

    static DockPress pressed(QPointF start, double at) { return { Phase::Pressed, start, at }; }
    static DockPress dragging() { return { Phase::Dragging, {}, 0 }; }

    friend bool operator==(const DockPress &a, const DockPress &b)
    {
        if (a.phase != b.phase)
            return false;
        return a.phase != Phase::Pressed || (a.start == b.start && a.at == b.at);
    }
};

struct SidebarHover
{
    bool expanded = false;
    // Monotonic seconds at which the current expand or collapse condition began.
    std::optional<double> pendingSince;
    // The pointer must leave the resting strip once before hovering may expand the sidebar again.
    bool mustLeaveStrip = false;

    friend bool operator==(const SidebarHover &, const SidebarHover &) = default;
};

namespace SidebarGeometry {

struct DropTarget
{
    qsizetype screen = 0;
    SidebarEdge edge = SidebarEdge::Right;
    friend bool operator==(const DropTarget &, const DropTarget &) = default;
};

// Containment with the minimum edges inside and the maximum edges outside, so a point on the
// border of two side-by-side displays belongs to exactly one. QRectF::contains counts both.
bool containsHalfOpen(const QRectF &rect, QPointF point);

// The display (index into `screens`, their full frames in the system's order) and the edge that a
// dock drag released at `point` lands on: the first display holding the point, else the nearest
// (the earlier on a tie); the left edge left of its vertical centre line, else the right.
std::optional<DropTarget> dropTarget(QPointF point, const QList<QRectF> &screens);

// The panel's frame `width` wide along the full height of `usable`, flush with its `edge`.
QRectF frame(const QRectF &usable, SidebarEdge edge, double width);

} // namespace SidebarGeometry
