#pragma once

// The geometry of a detail card's panel beside the sidebar: where the panel goes for the row it
// belongs to (its anchor), where its arrow points, and the band that keeps the card open while
// the pointer travels from the anchor over to the panel. Screen coordinates with the origin at
// the top left, y downwards.

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace DetailPanelLayout {

inline constexpr double cardWidth = 320;
inline constexpr double arrowWidth = 9;
inline constexpr double arrowHeight = 18;
inline constexpr double panelWidth = cardWidth + arrowWidth;
inline constexpr double screenMargin = 8;
// The arrow's centre keeps this far from the panel's top and bottom when the panel is tall enough.
inline constexpr double arrowMargin = 22;

struct Placement
{
    QRectF frame;
    // From the panel's top edge down to the centre of the arrow.
    double arrowFromTop = 0;

    friend bool operator==(const Placement &, const Placement &) = default;
};

// On the anchor, on the panel, or in the corridor between them: the band at the anchor's height
// across the gap, one point wider on each side (two points wide when they overlap
// horizontally). Containment is half-open.
bool keepsOpen(QPointF mouse, const QRectF &anchor, const QRectF &panel);

// The corridor itself, for drawing and tests.
QRectF corridor(const QRectF &anchor, const QRectF &panel);

// The first screen whose frame meets the anchor, else the first screen; absent without screens.
std::optional<qsizetype> screenFor(const QRectF &anchor, const QList<QRectF> &screenFrames);

// The panel beside the sidebar's inner edge (`sidebarEdge`: its right side when `dockedLeft`,
// else its left side), level with the anchor's top and kept 8 points inside the usable area,
// at most as high as the usable area allows; the arrow at the anchor's middle, kept
// `arrowMargin` inside the panel. Absent while the card has not been measured.
std::optional<Placement> place(
    const QRectF &usable, const QRectF &anchor, double sidebarEdge, bool dockedLeft, double cardHeight);

} // namespace DetailPanelLayout
