#pragma once

// Where everything of the wide sidebar's timeline card goes: the hour scale of its window, the
// items that show in it, their rectangles (computed once per layout and shared by drawing, hover
// and the detail card's anchor), what the pointer is over, and how wheel turns become hours.

#include "model/PlanItem.h"
#include "planner/TimelineWindow.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

struct SidebarTimelineScale
{
    QDateTime start;
    QDateTime end;
    double height = 0;

    double y(const QDateTime &instant) const;
    // The start and every further hour up to and including the end.
    QList<QDateTime> hours() const;
    // Both ends included: the now line shows at exactly the start or the end.
    bool contains(const QDateTime &instant) const { return start <= instant && instant <= end; }
};

namespace SidebarTimelineGeometry {

inline constexpr double blockMinHeight = 22;
inline constexpr double reminderHeight = 28;
// The height below which items count as overlapping for the column split.
inline constexpr double overlapSpan = 26;
// angleDelta units per hour of shift: one wheel notch, or a touchpad's run of small steps.
inline constexpr double wheelUnitsPerHour = 120;

bool isReminder(const PlanItem &item);

// The window on full hours, `height` high.
SidebarTimelineScale scale(const TimelineWindow &window, double height, const Calendar &calendar);

// The items overlapping the window: ending after its start and starting before its end, so a
// reminder (zero long) shows only strictly inside.
QList<PlanItem> visibleItems(const QList<PlanItem> &items, const TimelineWindow &window);

// Rectangles by item id in the area's coordinates (top-left origin), `width` wide with the hour
// labels in the first `labelWidth` points.
QHash<QString, QRectF> itemRects(
    const QList<PlanItem> &visible, const SidebarTimelineScale &scale, double width, double labelWidth);

// Whether a block's rectangle leaves room for its card, which is drawn `blockGap` narrower.
inline constexpr double blockGap = 4;
inline bool hasRoomForCard(const QRectF &rect)
{
    return rect.width() > blockGap;
}

// The item under `point`: reminder rows lie on top of blocks, so they are tried first.
std::optional<QString> hit(QPointF point, const QHash<QString, QRectF> &rects, const QList<PlanItem> &visible);

// Adds `angleDelta` to `rest` and takes out the whole hours it makes: positive (away from the
// user) means earlier hours.
int takeWheelHours(double &rest, double angleDelta);

} // namespace SidebarTimelineGeometry
