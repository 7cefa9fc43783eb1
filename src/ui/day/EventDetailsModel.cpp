/*
 * Looks up one timeline item by its id and turns it into the texts of the details popover. Setting
 * the id starts a refresh, and detailsChanged follows only if a text really differs. An id that is
 * no longer on the timeline leaves the details empty.
 */
#include "EventDetailsModel.h"

#include "model/MeetingLink.h"
#include "support/Json.h"

EventDetailsModel::EventDetailsModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void EventDetailsModel::setItemID(const QString &id)
{
    if (m_itemID == id)
        return;
    m_itemID = id;
    Q_EMIT itemIDChanged();
    refresh();
}

void EventDetailsModel::recompute()
{
    Details details;
    // Every block of the day holds one of these; only an open popover looks anything up.
    const QList<PlanItem> items = m_itemID.isEmpty() ? QList<PlanItem>() : view().timelineItems();
    const auto found
        = std::find_if(items.cbegin(), items.cend(), [this](const PlanItem &item) { return item.id == m_itemID; });
    if (!m_itemID.isEmpty() && found != items.cend()) {
        const PlanItem &item = *found;
        // The duration is in seconds and the clock arithmetic in milliseconds: 1800 becomes
        // 1,800,000, so a start at 9:00 ends at 9:30.
        details.span = hhmm(item.start) + u'\u2013' + hhmm(item.start.addMSecs(qRound64(item.duration * 1000)));
        details.title = item.title;
        details.category = Json::rawValue(item.category);
        // Items without event details keep these four texts empty.
        if (item.details) {
            details.calendarName = item.details->calendarName.value_or(QString());
            details.location = item.details->location.value_or(QString());
            details.notes = item.details->notes.value_or(QString());
            if (const auto link = MeetingLink::of(*item.details))
                details.joinLink = link->toString();
        }
    }
    if (details == m_details)
        return;
    m_details = details;
    Q_EMIT detailsChanged();
}

#include "moc_EventDetailsModel.cpp"
