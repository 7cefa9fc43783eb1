#pragma once

// A time zone's UTC offsets and transitions, read from the zone once and then answered from a
// table. Qt 6.4 answers each offset question by searching the zone's data anew, and for a time
// past the zone file's explicit transitions (any time at all in UTC and in zones whose rules
// have not changed for years) it parses the zone's rule string again every time; the views,
// the transition engine and the planner ask many such questions at every tick of their clocks.
//
// The table covers the years the planner works in and is built on first use; copies share it,
// and it is safe to ask from several threads. Outside the table the zone itself answers.

#include <QList>
#include <QTimeZone>

#include <memory>
#include <mutex>
#include <optional>

class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone &zone);

    // Seconds east of UTC at an instant, given in milliseconds since the epoch.
    int offsetAt(qint64 utcMSecs) const;
    // The first transition strictly after `after` and before `before`, in milliseconds since the
    // epoch; nothing when the offset does not change in between.
    std::optional<qint64> transitionBetween(qint64 after, qint64 before) const;

private:
    struct Transition
    {
        qint64 at = 0; // milliseconds since the epoch
        int offset = 0; // seconds east of UTC from `at` on
    };
    struct Table
    {
        std::once_flag built;
        // With no transitions at all the zone's one offset holds at every time.
        bool fixed = false;
        // Offset before the first transition of the span.
        int initial = 0;
        QList<Transition> transitions;
    };

    const Table &table() const;
    static bool covers(qint64 utcMSecs);

    QTimeZone m_zone;
    std::shared_ptr<Table> m_table;
};
