#pragma once

// The zones the files of one read name. libical works out the changes of a file's own VTIMEZONE
// afresh for every file, step by step from the year the zone begins (an invitation from Exchange
// carries one from 1601 in each file), which costs milliseconds a file; here each distinct
// VTIMEZONE becomes a zone once per read, shared by every file that defines it alike. A VTIMEZONE
// whose rules no real zone has (changes every minute, thousands of observances) is refused before
// libical expands it: the name then falls back to the system's zone of that name, if any.

#include <QByteArray>
#include <QHash>
#include <QList>

#include <libical/ical.h>

class ZoneCache
{
public:
    ZoneCache() = default;
    ~ZoneCache();
    ZoneCache(const ZoneCache &) = delete;
    ZoneCache &operator=(const ZoneCache &) = delete;

    // The next file's calendar, whose VTIMEZONE components the names below are looked up in, and
    // the file's text, whose VTIMEZONE blocks tell alike zones apart without writing them out anew.
    void enter(icalcomponent *calendar, const QByteArray &text = {});
    // The zone `tzid` names: the file's own VTIMEZONE of that name, else the system's zone of
    // that name; nothing for a name neither knows.
    icaltimezone *zone(const QByteArray &tzid);
    // A time of `property` in the zone its TZID names, floating when the name is unknown; UTC
    // times stay as they are.
    icaltimetype resolve(icalproperty *property, icaltimetype time);

private:
    icaltimezone *shared(icalcomponent *vtimezone, int index);
    icaltimezone *system(const QByteArray &tzid);

    icalcomponent *m_calendar = nullptr;
    QList<QByteArray> m_texts; // the text of each VTIMEZONE of the file, when they match its components
    QHash<QByteArray, icaltimezone *> m_ofFile; // TZID -> zone, for the current file
    QHash<QByteArray, icaltimezone *> m_shared; // a VTIMEZONE's text -> its zone; null when refused
    QHash<QByteArray, icaltimezone *> m_system; // TZID -> the system's zone, or null
};
