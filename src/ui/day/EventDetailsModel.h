#pragma once

// The view model of a fixed event's details popover: time range, title, calendar, location,
// notes and the meeting link found in the link, the location and the notes, in that order.

#include "kit/DaySurfaceModel.h"

class EventDetailsModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(QString span READ span NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailsChanged)
    // The category's raw value.
    Q_PROPERTY(QString category READ category NOTIFY detailsChanged)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY detailsChanged)
    Q_PROPERTY(QString location READ location NOTIFY detailsChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY detailsChanged)
    Q_PROPERTY(QString joinLink READ joinLink NOTIFY detailsChanged)

public:
    explicit EventDetailsModel(QObject *parent = nullptr);

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &id);
    QString span() const { return m_details.span; }
    QString title() const { return m_details.title; }
    QString category() const { return m_details.category; }
    QString calendarName() const { return m_details.calendarName; }
    QString location() const { return m_details.location; }
    QString notes() const { return m_details.notes; }
    QString joinLink() const { return m_details.joinLink; }

Q_SIGNALS:
    void itemIDChanged();
    void detailsChanged();

protected:
    void recompute() override;

private:
    struct Details
    {
        QString span;
        QString title;
        QString category;
        QString calendarName;
        QString location;
        QString notes;
        QString joinLink;
        friend bool operator==(const Details &, const Details &) = default;
    };

    QString m_itemID;
    Details m_details;
};
