#include "x11/IdleAlarms.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

qint64 toInt64(const xcb_sync_int64_t &value)
{
    return qint64(quint64(quint32(value.hi)) << 32 | value.lo);
}

xcb_sync_int64_t fromInt64(qint64 value)
{
    return { qint32(value >> 32), quint32(quint64(value) & 0xffffffffU) };
}

// The trigger of an alarm on the idle counter; create and change take the same list.
template<typename List> List alarmValues(xcb_sync_counter_t counter, qint64 valueMs, xcb_sync_testtype_t test)
{
    List values {};
    values.counter = counter;
    values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
    values.value = fromInt64(valueMs);
    values.testType = test;
    // A comparison with no delta fires once and then rests until it is changed again.
    values.delta = fromInt64(0);
    values.events = 1;
    return values;
}

// The IDLETIME counter among the server's system counters, read from the wire: xcb's accessors
// take each entry for the size of its C struct, two bytes of padding longer than on the wire, so
// they land inside the name and, after a name of odd length, beside the next entry.
xcb_sync_counter_t idleCounter(const xcb_sync_list_system_counters_reply_t &reply)
{
    constexpr qsizetype header = 4 + 8 + 2; // counter, resolution, name length
    const auto *bytes = reinterpret_cast<const char *>(&reply);
    const qsizetype size = 32 + qsizetype(reply.length) * 4;
    qsizetype at = 32;
    for (quint32 i = 0; i < reply.counters_len && at + header <= size; ++i) {
        xcb_sync_counter_t counter = XCB_NONE;
        quint16 length = 0;
        std::memcpy(&counter, bytes + at, sizeof counter);
        std::memcpy(&length, bytes + at + 4 + 8, sizeof length);
        if (at + header + length > size)
            break;
        if (QByteArrayView(bytes + at + header, length) == "IDLETIME")
            return counter;
        at += (header + length + 3) / 4 * 4;
    }
    return XCB_NONE;
}

constexpr quint32 alarmMask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE
    | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;

} // namespace

IdleAlarms::IdleAlarms(XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    xcb_connection_t *c = connection.get();
    if (!c)
        return;
    const xcb_query_extension_reply_t *sync = xcb_get_extension_data(c, &xcb_sync_id);
    if (!sync || !sync->present)
        return;
    // The version is agreed on before any other request of the extension.
    const XcbReply<xcb_sync_initialize_reply_t> version(
        xcb_sync_initialize_reply(c, xcb_sync_initialize(c, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
    const XcbReply<xcb_sync_list_system_counters_reply_t> counters(
        xcb_sync_list_system_counters_reply(c, xcb_sync_list_system_counters(c), nullptr));
    if (!version || !counters)
        return;
    m_counter = idleCounter(*counters);
    if (m_counter == XCB_NONE)
        return;
    m_alarmNotify = quint8(sync->first_event + XCB_SYNC_ALARM_NOTIFY);
    connect(&m_connection, &XcbConnection::eventReceived, this, &IdleAlarms::handleEvent);
}

IdleAlarms::~IdleAlarms()
{
    xcb_connection_t *c = m_connection.get();
    if (!c)
        return;
    for (const Threshold &threshold : m_thresholds)
        xcb_sync_destroy_alarm(c, threshold.alarm);
    if (m_reset != XCB_NONE)
        xcb_sync_destroy_alarm(c, m_reset);
    xcb_flush(c);
}

bool IdleAlarms::idleFor(double seconds)
{
    if (seconds <= 0)
        return true;
    if (!isAvailable())
        return false;
    const auto ms = qint64(std::ceil(seconds * 1000));
    auto found = std::ranges::find(m_thresholds, ms, &Threshold::ms);
    if (found != m_thresholds.end())
        return found->reached;

    xcb_connection_t *c = m_connection.get();
    Threshold threshold;
    threshold.ms = ms;
    threshold.alarm = xcb_generate_id(c);
    m_thresholds.push_back(threshold);
    setAlarm(threshold.alarm, true, ms, XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON);
    // The alarm tells of the crossings to come; where the idle time stands now is read once.
    const XcbReply<xcb_sync_query_counter_reply_t> value(
        xcb_sync_query_counter_reply(c, xcb_sync_query_counter(c, m_counter), nullptr));
    if (value && toInt64(value->counter_value) >= ms)
        reach(toInt64(value->counter_value));
    xcb_flush(c);
    return m_thresholds.back().reached;
}

void IdleAlarms::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != m_alarmNotify)
        return;
    const auto *notify = reinterpret_cast<const xcb_sync_alarm_notify_event_t *>(event);
    if (notify->alarm == m_reset) {
        m_resetArmed = false;
        resetAll();
    } else if (std::ranges::find(m_thresholds, notify->alarm, &Threshold::alarm) != m_thresholds.end()) {
        reach(toInt64(notify->counter_value));
    }
    xcb_flush(m_connection.get());
}

void IdleAlarms::reach(qint64 idleMs)
{
    for (Threshold &threshold : m_thresholds)
        threshold.reached = threshold.reached || threshold.ms <= idleMs;
    if (!m_resetArmed)
        armReset(idleMs);
}

void IdleAlarms::resetAll()
{
    for (Threshold &threshold : m_thresholds) {
        threshold.reached = false;
        // A fired alarm rests until it is changed; this sets it going again.
        setAlarm(threshold.alarm, false, threshold.ms, XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON);
    }
}

void IdleAlarms::armReset(qint64 belowMs)
{
    // Input sets the counter back to zero, below anything it had reached; should input already
    // have come, the comparison holds at once and the alarm fires straight away.
    const bool create = m_reset == XCB_NONE;
    if (create)
        m_reset = xcb_generate_id(m_connection.get());
    setAlarm(m_reset, create, std::max<qint64>(0, belowMs - 1), XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON);
    m_resetArmed = true;
}

void IdleAlarms::setAlarm(xcb_sync_alarm_t alarm, bool create, qint64 valueMs, xcb_sync_testtype_t test)
{
    xcb_connection_t *c = m_connection.get();
    if (create) {
        const auto values = alarmValues<xcb_sync_create_alarm_value_list_t>(m_counter, valueMs, test);
        xcb_sync_create_alarm_aux(c, alarm, alarmMask, &values);
    } else {
        const auto values = alarmValues<xcb_sync_change_alarm_value_list_t>(m_counter, valueMs, test);
        xcb_sync_change_alarm_aux(c, alarm, alarmMask, &values);
    }
}

#include "moc_IdleAlarms.cpp"
