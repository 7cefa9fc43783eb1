#pragma once

// The sitting guard's figures: how long the user has sat, written short, and the bar of the
// applications sat at, one piece per stretch, one colour per application by first appearance.

#include "transitions/SittingTracker.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SittingBar {

inline constexpr int paletteSize = 5;

// Whole minutes below an hour ("59"), else hours and minutes ("1:30").
QString duration(int seconds);
// The applications in the order they first appear.
QStringList order(const QList<SittingTracker::Segment> &segments);
// The palette place of an application: its place in `order` (0 when absent), wrapped.
int colorIndex(const QStringList &order, const QString &bundleID);
// The width of each segment's piece in a strip `width` wide with 2 between pieces: its share,
// less the gap, but never below 2.
QList<double> widths(const QList<SittingTracker::Segment> &segments, double width);

} // namespace SittingBar
