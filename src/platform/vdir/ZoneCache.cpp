#include "vdir/ZoneCache.h"

#include <algorithm>
#include <memory>

namespace {

// Far more than any real zone has: a zone that changes twice a year has two observances with one
// yearly rule each, and one that lists its history a few hundred dated changes.
constexpr int mostObservances = 200;
constexpr int mostObservanceLines = 2000;
// Days in the year a yearly rule of a zone may name: a rule like "the Sunday on or after the
// 8th" names seven month days.
constexpr int mostDaysNamed = 31;

int listSize(const short *list, int capacity)
{
    int n = 0;
    while (n < capacity && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return std::max(n, 1);
}

// Whether libical may expand the zone's changes: yearly rules naming a few days at one time of
// day, and a bounded number of observances and dated changes.
bool soundZone(icalcomponent *vtimezone)
{
    int observances = 0;
    int lines = 0;
    for (icalcomponent *part = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        if (++observances > mostObservances)
            return false;
        for (icalproperty *line = icalcomponent_get_first_property(part, ICAL_ANY_PROPERTY); line;
             line = icalcomponent_get_next_property(part, ICAL_ANY_PROPERTY)) {
            if (++lines > mostObservanceLines)
                return false;
            if (icalproperty_isa(line) != ICAL_RRULE_PROPERTY)
                continue;
            const icalrecurrencetype rule = icalproperty_get_rrule(line);
            if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.rscale)
                return false;
            const int days = listSize(rule.by_month, ICAL_BY_MONTH_SIZE)
                * listSize(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) * listSize(rule.by_day, ICAL_BY_DAY_SIZE)
                * listSize(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) * listSize(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
            const int times = listSize(rule.by_hour, ICAL_BY_HOUR_SIZE) * listSize(rule.by_minute, ICAL_BY_MINUTE_SIZE)
                * listSize(rule.by_second, ICAL_BY_SECOND_SIZE);
            if (days > mostDaysNamed * 12 || times > 1)
                return false;
        }
    }
    return true;
}

QByteArray tzidOf(icalcomponent *vtimezone)
{
    icalproperty *tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    const char *value = tzid ? icalproperty_get_tzid(tzid) : nullptr;
    return value ? QByteArray(value) : QByteArray();
}

} // namespace

ZoneCache::~ZoneCache()
{
    for (icaltimezone *zone : std::as_const(m_shared)) {
        if (zone)
            icaltimezone_free(zone, 1);
    }
}

void ZoneCache::enter(icalcomponent *calendar, const QByteArray &text)
{
    m_calendar = calendar;
    m_ofFile.clear();
    m_texts.clear();
    static const QByteArray begin = "BEGIN:VTIMEZONE";
    static const QByteArray end = "END:VTIMEZONE";
    for (qsizetype at = text.indexOf(begin); at >= 0; at = text.indexOf(begin, at)) {
        const qsizetype stop = text.indexOf(end, at);
        if (stop < 0)
            break;
        m_texts.append(text.mid(at, stop - at));
        at = stop;
    }
    // The blocks stand for the components only when every one was found, in the same order.
    if (calendar && m_texts.size() != icalcomponent_count_components(calendar, ICAL_VTIMEZONE_COMPONENT))
        m_texts.clear();
}

icaltimezone *ZoneCache::zone(const QByteArray &tzid)
{
    if (const auto known = m_ofFile.constFind(tzid); known != m_ofFile.cend())
        return *known;
    icaltimezone *found = nullptr;
    // An iterator of its own: the caller walks the calendar's events with the calendar's one.
    if (m_calendar) {
        int index = 0;
        for (icalcompiter at = icalcomponent_begin_component(m_calendar, ICAL_VTIMEZONE_COMPONENT);
             icalcomponent *vtimezone = icalcompiter_deref(&at); icalcompiter_next(&at), ++index) {
            if (tzidOf(vtimezone) == tzid) {
                found = shared(vtimezone, index);
                break;
            }
        }
    }
    if (!found)
        found = system(tzid);
    m_ofFile.insert(tzid, found);
    return found;
}

icaltimezone *ZoneCache::shared(icalcomponent *vtimezone, int index)
{
    QByteArray key;
    if (index < m_texts.size()) {
        key = m_texts.at(index);
    } else {
        const std::unique_ptr<char, void (*)(void *)> text(
            icalcomponent_as_ical_string_r(vtimezone), icalmemory_free_buffer);
        key = QByteArray(text ? text.get() : "");
    }
    if (const auto known = m_shared.constFind(key); known != m_shared.cend())
        return *known;
    icaltimezone *zone = nullptr;
    if (soundZone(vtimezone)) {
        zone = icaltimezone_new();
        icalcomponent *copy = icalcomponent_new_clone(vtimezone);
        if (!icaltimezone_set_component(zone, copy)) {
            icalcomponent_free(copy);
            icaltimezone_free(zone, 1);
            zone = nullptr;
        }
    }
    m_shared.insert(key, zone);
    return zone;
}

icaltimezone *ZoneCache::system(const QByteArray &tzid)
{
    if (const auto known = m_system.constFind(tzid); known != m_system.cend())
        return *known;
    icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid.constData());
    m_system.insert(tzid, zone);
    return zone;
}

icaltimetype ZoneCache::resolve(icalproperty *property, icaltimetype time)
{
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid || icaltime_is_utc(time))
        return time;
    time.zone = nullptr;
    const char *name = icalparameter_get_tzid(tzid);
    if (icaltimezone *found = name ? zone(QByteArray(name)) : nullptr)
        time.zone = found;
    return time;
}
