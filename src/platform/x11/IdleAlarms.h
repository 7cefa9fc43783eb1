#pragma once

// Whether the user has left keyboard and pointer alone for some seconds, as the X server's
// IDLETIME counter tells it through SYNC alarms. The server sends an event when the idle time
// reaches a watched threshold and another at the first input after that, so an answer needs no
// request of its own, where asking for the idle time costs a round trip (and a wake-up) each time.
// The callers ask every few seconds, and only ever against the same few thresholds.

#include "x11/XcbConnection.h"

#include <QObject>

#include <vector>
#include <xcb/sync.h>

class IdleAlarms : public QObject
{
    Q_OBJECT

public:
    // Nothing is watched when the server lacks SYNC or its IDLETIME counter (`isAvailable`).
    explicit IdleAlarms(XcbConnection &connection, QObject *parent = nullptr);
    ~IdleAlarms() override;

    bool isAvailable() const { return m_counter != XCB_NONE; }

    // Whether the idle time is `seconds` or more. The threshold is watched from its first ask on;
    // that first ask reads the counter once.
    bool idleFor(double seconds);

private:
    struct Threshold
    {
        qint64 ms = 0;
        xcb_sync_alarm_t alarm = XCB_NONE;
        bool reached = false;
    };

    void handleEvent(const xcb_generic_event_t *event);
    // The idle time reached `idleMs`: every threshold up to it is reached, and the first input
    // from now on is to be told.
    void reach(qint64 idleMs);
    // Input came: no threshold is reached, and each is watched again.
    void resetAll();
    void armReset(qint64 belowMs);
    void setAlarm(xcb_sync_alarm_t alarm, bool create, qint64 valueMs, xcb_sync_testtype_t test);

    XcbConnection &m_connection;
    xcb_sync_counter_t m_counter = XCB_NONE;
    quint8 m_alarmNotify = 0;
    std::vector<Threshold> m_thresholds;
    // Fires at the first input once a threshold is reached.
    xcb_sync_alarm_t m_reset = XCB_NONE;
    bool m_resetArmed = false;
};
