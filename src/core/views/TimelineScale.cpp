/*
 * Builds hour marks by stepping 3600 elapsed seconds; an invalid bound gives none.
 */
#include "views/TimelineScale.h"

QList<QDateTime> TimelineScale::hours() const
{
    QList<QDateTime> marks;
    if (!start.isValid() || !end.isValid())
        return marks;
    for (QDateTime mark = start; mark <= end; mark = mark.addSecs(3600))
        marks.append(mark);
    return marks;
}
