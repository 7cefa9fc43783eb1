/*
 * Turns sitting segments into what the bar draws; order() supplies the list that colorIndex()
 * looks applications up in, so both must come from the same segments.
 */
#include "screens/SittingBar.h"

#include <algorithm>

namespace SittingBar {

QString duration(int seconds)
{
    const int minutes = seconds / 60;
    if (seconds < 3600)
        return QString::number(minutes);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QStringList order(const QList<SittingTracker::Segment> &segments)
{
    QStringList ids;
    for (const SittingTracker::Segment &segment : segments) {
        if (!ids.contains(segment.bundleID))
            ids.append(segment.bundleID);
    }
    return ids;
}

int colorIndex(const QStringList &order, const QString &bundleID)
{
    // indexOf gives -1 for an absent application, which max lifts to 0; the sixth application, at
    // index 5, wraps to 0 again.
    return int(std::max<qsizetype>(order.indexOf(bundleID), 0) % paletteSize);
}

QList<double> widths(const QList<SittingTracker::Segment> &segments, double width)
{
    double total = 0;
    for (const SittingTracker::Segment &segment : segments)
        total += segment.seconds;
    // A total of a second or less would blow a stray fraction up to the whole strip.
    if (total <= 1)
        total = 1;
    QList<double> result;
    // With 30 and 90 seconds in a strip of 120, the pieces are 28 and 88 wide.
    for (const SittingTracker::Segment &segment : segments)
        result.append(std::max(segment.seconds * width / total - 2, 2.0));
    return result;
}

} // namespace SittingBar
