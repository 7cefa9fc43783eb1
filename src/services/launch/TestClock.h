#pragma once

// The test clock: a fixed offset in seconds added to the real time wherever the current time
// drives behaviour. It is 0 outside a dry run; in a dry run "kolvexaClock" sets it at start-up
// and the test hook may change it later. The program's clock runs on at normal speed from there.

#include <QDateTime>

#include <optional>

class Calendar;
class TestSwitches;

class TestClock
{
public:
    TestClock() = default;

    // The offset from the launch switches, taken relative to `realNow` in `calendar`.
    static TestClock fromSwitches(const TestSwitches &switches, const QDateTime &realNow, const Calendar &calendar);

    double offset() const { return m_offset; }
    void setOffset(double seconds) { m_offset = seconds; }

    // The real time plus the offset, in UTC.
    QDateTime now(const QDateTime &realNow) const;
    QDateTime now() const;

private:
    double m_offset = 0;
};
