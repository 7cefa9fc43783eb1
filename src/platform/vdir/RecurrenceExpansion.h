#pragma once

// The starts of a recurring event that can touch a window, found within what a read may spend.
// libical walks a rule step by step, and a step costs it tens of microseconds (far more for rules
// that expand to thousands of times per year); every step of every rule of a read is paid from
// one budget, and the read as a whole stops at a deadline of the thread's CPU time.

#include <QList>
#include <QtGlobal>

#include <ctime>
#include <libical/ical.h>

// What a read may still spend: steps of libical's walk over rules, and CPU time of the thread.
class ReadBudget
{
public:
    ReadBudget(qint64 steps, qint64 cpuMilliseconds);

    // Takes one step; false when the deadline has passed, or when no step is left and `grace`
    // (the caller's own few steps, taken down here) is spent as well.
    bool step(int &grace);
    qint64 stepsLeft() const { return m_steps; }
    // Steps taken so far, the callers' own few among them.
    qint64 stepsTaken() const { return m_taken; }
    // Whether the thread has spent the read's CPU time.
    bool pastDeadline();

private:
    qint64 m_steps;
    qint64 m_taken = 0;
    qint64 m_deadlineNs;
    int m_sinceCheck = 0;
    bool m_past = false;
};

namespace RecurrenceExpansion {

// A time as UTC seconds. A time without a zone reads as if it were UTC (what libical does with
// it, too), so that values stay comparable with the spans libical computes.
time_t seconds(icaltimetype time);

struct Window
{
    time_t from; // seconds, as `seconds` gives them
    time_t to;
    qint64 length; // of each occurrence
    time_t slack; // starts this much around the window are taken too, without counting
    int most; // starts inside the window taken at most
};

struct Starts
{
    QList<time_t> starts; // ascending
    bool capped = false; // a start was left out: beyond `most`, or over the budget
};

// The starts of `rule` from `start` that can touch the window. A COUNT is honoured exactly: where
// it runs out beyond the steps a read can walk, its last occurrence is found from the rule's
// period, and the walk then jumps to the window as for an UNTIL.
Starts expand(icalrecurrencetype rule, icaltimetype start, const Window &window, ReadBudget &budget);

} // namespace RecurrenceExpansion
