#pragma once

// Events and to-dos as a calendar store hands them over, before they become plan items and open
// tasks. A recurring event arrives once per occurrence, all with the identifier of its series.

#include "sources/CalendarMapping.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CalendarEvent
{
    QString identifier; // one per series
    QString title;
    QDateTime start; // UTC
    QDateTime end; // UTC; equal to start when the event states no end
    // UTC; for an occurrence of a series, the start the series gives it (where an override moved
    // it from); none for an event that does not recur.
    QDateTime occurrence;
    bool allDay = false;
    bool cancelled = false;
    bool declined = false; // the user declined it under one of their addresses
    QString calendarTitle;
    QString location;
    QString notes;
    QString url;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};

struct CalendarTodo
{
    QString identifier;
    QString title;
    std::optional<DateComponents> due;

    friend bool operator==(const CalendarTodo &, const CalendarTodo &) = default;
};
