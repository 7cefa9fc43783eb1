#include "vdir/RecurrenceExpansion.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

namespace {

// The CPU clock is read once per this many steps: reading it costs more than a step of arithmetic.
constexpr int stepsPerClockReading = 64;

qint64 threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

ReadBudget::ReadBudget(qint64 steps, qint64 cpuMilliseconds)
    : m_steps(steps)
    , m_deadlineNs(threadCpuNanoseconds() + cpuMilliseconds * 1'000'000)
{ }

bool ReadBudget::pastDeadline()
{
    if (!m_past)
        m_past = threadCpuNanoseconds() >= m_deadlineNs;
    return m_past;
}

bool ReadBudget::step(int &grace)
{
    if (++m_sinceCheck >= stepsPerClockReading) {
        m_sinceCheck = 0;
        pastDeadline();
    }
    if (m_past)
        return false;
    if (m_steps > 0) {
        --m_steps;
        ++m_taken;
        return true;
    }
    if (grace-- <= 0)
        return false;
    ++m_taken;
    return true;
}

namespace RecurrenceExpansion {

time_t seconds(icaltimetype time)
{
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

namespace {

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
// The last second of the year 9999, beyond which no occurrence is looked for.
constexpr qint64 latestWall = 253402300799;

// Steps one rule walks from its DTSTART when it cannot jump near the window, and steps walked to
// find where a COUNT ends. Even with the read's steps spent, each rule may take a few, so that an
// ordinary meeting behind a flood still arrives.
constexpr int mostSteps = 10000;
constexpr int mostCountSteps = 40000;
constexpr int graceSteps = 100;
// Times libical lays out, from the start of the rule's period, when it is told to begin somewhere
// else. A rule that names every hour, minute and second of a year would take it seconds in one
// step, beyond any deadline; such a rule is cut instead.
constexpr qint64 mostLaidOut = 100000;

using Iterator = std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator *)>;

Iterator iterate(const icalrecurrencetype &rule, icaltimetype start)
{
    return Iterator(icalrecur_iterator_new(rule, start), icalrecur_iterator_free);
}

bool listed(const short *list)
{
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

qint64 sizeOf(const short *list, int capacity)
{
    int n = 0;
    while (n < capacity && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return std::max(n, 1);
}

// The clock reading of a time as seconds since the epoch, as if it were UTC: what a rule's
// arithmetic works on, in whatever zone it runs.
qint64 wall(icaltimetype time)
{
    return icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone());
}

// A clock reading as a time like `start`: in its zone, floating or a date alike.
icaltimetype atWall(qint64 reading, icaltimetype start)
{
    icaltimetype time = icaltime_from_timet_with_zone(time_t(reading), start.is_date, icaltimezone_get_utc_timezone());
    time.zone = start.zone;
    return time;
}

// The clock reading of an instant in a zone (none: floating, read as UTC).
qint64 wallAt(time_t instant, const icaltimezone *zone)
{
    return wall(icaltime_from_timet_with_zone(instant, 0, zone ? zone : icaltimezone_get_utc_timezone()));
}

qint64 unitOf(icalrecurrencetype_frequency freq)
{
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return minute;
    case ICAL_HOURLY_RECURRENCE:
        return hour;
    case ICAL_DAILY_RECURRENCE:
        return day;
    case ICAL_WEEKLY_RECURRENCE:
        return week;
    default:
        return 0;
    }
}

qint64 intervalOf(const icalrecurrencetype &rule)
{
    return std::max<qint64>(rule.interval, 1);
}

// The seconds between two starts of a rule that steps evenly: every n seconds, minutes or hours
// without a BY part, on a clock that never changes (UTC, or floating and read as UTC). In a zone
// the clock jumps at each change of the time, so such a rule is walked by libical there.
std::optional<qint64> evenStep(const icalrecurrencetype &rule, icaltimetype start)
{
    if (start.is_date || (start.zone && !icaltime_is_utc(start)) || rule.rscale)
        return std::nullopt;
    if (rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE
        && rule.freq != ICAL_HOURLY_RECURRENCE)
        return std::nullopt;
    for (const short *list : { rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
             rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos }) {
        if (listed(list))
            return std::nullopt;
    }
    return unitOf(rule.freq) * intervalOf(rule);
}

// The clock time after which a rule repeats itself exactly: a whole number of its steps that is
// also a whole number of the largest unit its BY parts name. Rules bound to months or years (whose
// lengths vary) have none here.
std::optional<qint64> periodOf(const icalrecurrencetype &rule)
{
    const qint64 unit = unitOf(rule.freq);
    if (!unit || rule.rscale)
        return std::nullopt;
    for (const short *list : { rule.by_month_day, rule.by_year_day, rule.by_week_no, rule.by_month }) {
        if (listed(list))
            return std::nullopt;
    }
    qint64 base = unit;
    if (listed(rule.by_second))
        base = std::max(base, minute);
    if (listed(rule.by_minute))
        base = std::max(base, hour);
    if (listed(rule.by_hour))
        base = std::max(base, day);
    if (listed(rule.by_day))
        base = std::max(base, week);
    return std::lcm(base, unit * intervalOf(rule));
}

// How many times libical lays out from the start of the rule's period up to where a jump lands.
qint64 laidOutPerPeriod(const icalrecurrencetype &rule)
{
    qint64 days = 0;
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        days = 366;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        days = 31;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        days = 7;
        break;
    default:
        days = 1;
        break;
    }
    return days * sizeOf(rule.by_hour, ICAL_BY_HOUR_SIZE) * sizeOf(rule.by_minute, ICAL_BY_MINUTE_SIZE)
        * sizeOf(rule.by_second, ICAL_BY_SECOND_SIZE);
}

struct Walk
{
    const Window &window;
    Starts &result;
    time_t reach = 0; // the earliest start whose occurrence reaches into the window
    int inside = 0;
};

// Takes one start of a walk; false when the walk is over: past the window, or a start in it
// beyond what the event may keep.
bool take(Walk &walk, time_t at)
{
    const Window &w = walk.window;
    if (at >= w.to + w.slack)
        return false;
    if (at >= walk.reach && at < w.to) {
        if (walk.inside == w.most) {
            walk.result.capped = true;
            return false;
        }
        ++walk.inside;
        walk.result.starts.append(at);
    } else if (at >= walk.reach - w.slack && walk.result.starts.size() - walk.inside < w.most) {
        walk.result.starts.append(at);
    }
    return true;
}

// The starts of an evenly stepping rule, counted out from the first one that can touch the
// window: libical takes tens of microseconds for each step of such a rule, and a flood of them
// would cost seconds.
void countOut(const icalrecurrencetype &rule, icaltimetype start, qint64 step, Walk &walk)
{
    const qint64 first = seconds(start);
    qint64 last = std::numeric_limits<qint64>::max();
    if (rule.count > 0)
        last = first + step * (qint64(rule.count) - 1);
    else if (!icaltime_is_null_time(rule.until))
        last = seconds(rule.until);
    const qint64 lowest = qint64(walk.reach - walk.window.slack);
    const qint64 skipped = lowest > first ? (lowest - first + step - 1) / step : 0;
    for (qint64 at = first + skipped * step; at <= last; at += step) {
        if (!take(walk, time_t(at)))
            return;
    }
}

// Where a COUNT ends, as a clock reading.
struct CountEnd
{
    enum class Kind {
        At, // the last occurrence is at `reading`
        None, // the rule has no occurrence at all
        Beyond, // later than any time looked at
        Unknown, // not found within what the read may spend
    };
    Kind kind = Kind::Unknown;
    qint64 reading = 0;
};

// The rule is walked from its DTSTART, every step paid for. A COUNT that runs out in the steps
// walked ends there; one beyond them is found from the rule's period: from the second period on,
// every period holds the same occurrences at the same offsets (the first may hold DTSTART on top,
// which libical always gives), so the n-th occurrence is a matter of arithmetic. Two periods are
// compared to make sure.
CountEnd countEnd(const icalrecurrencetype &rule, icaltimetype start, ReadBudget &budget, int &grace)
{
    const Iterator it = iterate(rule, start);
    if (!it)
        return { CountEnd::Kind::Unknown };
    const std::optional<qint64> period = periodOf(rule);
    const qint64 first = wall(start);
    QList<qint64> readings;
    for (icaltimetype next = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it.get())) {
        if (!budget.step(grace) || readings.size() == mostCountSteps)
            return { CountEnd::Kind::Unknown };
        readings.append(wall(next));
        if (readings.size() == rule.count)
            return { CountEnd::Kind::At, readings.last() };
        if (period && readings.last() >= first + 3 * *period)
            break;
    }
    if (readings.isEmpty())
        return { CountEnd::Kind::None };
    if (!period || readings.last() < first + 3 * *period)
        return { CountEnd::Kind::At, readings.last() }; // libical ended the rule before its count
    const qint64 p = *period;
    qsizetype before = 0; // occurrences in the first period
    QList<qint64> second;
    QList<qint64> third;
    for (const qint64 reading : std::as_const(readings)) {
        if (reading < first + p)
            ++before;
        else if (reading < first + 2 * p)
            second.append(reading - (first + p));
        else if (reading < first + 3 * p)
            third.append(reading - (first + 2 * p));
    }
    if (second != third || second.isEmpty())
        return { CountEnd::Kind::Unknown };
    const qint64 index = qint64(rule.count) - 1 - before;
    const qint64 periods = index / second.size();
    if (periods > (latestWall - first) / p - 2)
        return { CountEnd::Kind::Beyond };
    return { CountEnd::Kind::At, first + p + periods * p + second.at(index % second.size()) };
}

// Where a walk that would begin near the window is told to begin, or nothing to walk from
// DTSTART.
icaltimetype jumpTarget(time_t lowest, icaltimetype start)
{
    return atWall(wallAt(lowest, start.zone), start);
}

// A rule that steps by seconds, minutes or hours, begun again on its own grid of clock readings a
// little before the window (so that a change of the clocks is no matter): from a point of that
// grid it gives what it gives from DTSTART, and libical's own jump would count the interval from
// wherever it lands instead. Nothing for other rules, or when DTSTART is near enough.
std::optional<icaltimetype> gridStart(
    const icalrecurrencetype &rule, icaltimetype start, const icaltimezone *zone, time_t lowest)
{
    const qint64 unit = unitOf(rule.freq);
    if (!unit || unit >= day)
        return std::nullopt;
    const qint64 from = wall(start);
    const qint64 step = unit * intervalOf(rule);
    const qint64 target = wallAt(lowest, zone) - 2 * hour;
    if (target <= from)
        return std::nullopt;
    return atWall(from + (target - from) / step * step, start);
}

// Walks the rule from `start` as libical counts it, each start read in `zone`.
void walkFrom(const icalrecurrencetype &rule, icaltimetype start, const icaltimezone *zone, Walk &walk,
    ReadBudget &budget, int &grace)
{
    const time_t lowest = walk.reach - walk.window.slack;
    icaltimetype zoned = start;
    zoned.zone = zone;
    const bool far = lowest > seconds(zoned);
    const std::optional<icaltimetype> grid = far ? gridStart(rule, start, zone, lowest) : std::nullopt;
    const bool subDaily = unitOf(rule.freq) && unitOf(rule.freq) < day;
    const Iterator it = iterate(rule, grid.value_or(start));
    if (!it)
        return;
    bool jumped = grid.has_value();
    if (far && !subDaily) {
        if (laidOutPerPeriod(rule) > mostLaidOut) {
            walk.result.capped = true;
            return;
        }
        jumped = icalrecur_iterator_set_start(it.get(), jumpTarget(lowest, start)) != 0;
    }
    int steps = 0;
    for (icaltimetype next = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it.get())) {
        if (!budget.step(grace) || (!jumped && ++steps > mostSteps)) {
            walk.result.capped = true;
            return;
        }
        next.zone = zone;
        if (!take(walk, seconds(next)))
            return;
    }
}

} // namespace

Starts expand(icalrecurrencetype rule, icaltimetype start, const Window &window, ReadBudget &budget)
{
    Starts result;
    Walk walk { window, result, window.from - time_t(std::max<qint64>(window.length, 0)) };
    if (const std::optional<qint64> step = evenStep(rule, start)) {
        countOut(rule, start, *step, walk);
        return result;
    }
    int grace = graceSteps;
    // libical steps seconds, minutes and hours in a zone by the hours that pass, so across a change
    // of the clocks the rule's clock times would shift; like dateutil (and so khal), such a rule
    // is walked on the zone's clock: floating, each start then read in the zone.
    const icaltimezone *zone = start.zone;
    const qint64 unit = unitOf(rule.freq);
    if (unit && unit < day && zone && !icaltime_is_utc(start)) {
        start.zone = nullptr;
        if (!icaltime_is_null_time(rule.until))
            rule.until = atWall(wallAt(seconds(rule.until), zone), start);
    }
    const auto real = [zone](icaltimetype time) {
        time.zone = zone;
        return seconds(time);
    };
    if (rule.count > 0) {
        const CountEnd end = countEnd(rule, start, budget, grace);
        switch (end.kind) {
        case CountEnd::Kind::None:
            return result;
        case CountEnd::Kind::Unknown:
            result.capped = true;
            return result;
        case CountEnd::Kind::At:
            rule.until = atWall(end.reading, start);
            if (real(rule.until) < walk.reach - window.slack)
                return result; // the count ran out before the window
            break;
        case CountEnd::Kind::Beyond:
            break;
        }
        rule.count = 0;
    }
    walkFrom(rule, start, zone, walk, budget, grace);
    return result;
}

} // namespace RecurrenceExpansion
