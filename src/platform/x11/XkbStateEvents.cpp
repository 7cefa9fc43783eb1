/*
 * Switches the XKB state events on Qt's own connection between all changes and the lasting ones.
 * Application state changes set m_active, and state events seen by the native filter set m_held;
 * both then go through update, which sends a request only when the wanted selection differs from
 * the current one. Without an X11 connection or XKB no filter is installed and nothing is sent.
 */
#include "x11/XkbStateEvents.h"

#include "x11/XcbConnection.h"
#include "x11/XcbXkb.h"

#include <QGuiApplication>

namespace {

// The parts of the state that outlast a key press.
constexpr uint16_t LastingParts = XCB_XKB_STATE_PART_MODIFIER_LATCH | XCB_XKB_STATE_PART_MODIFIER_LOCK
    | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
constexpr uint16_t AllParts = 0x3fff;

} // namespace

XkbStateEvents::XkbStateEvents(QObject *parent)
    : QObject(parent)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    m_connection = c;
    m_firstEvent = xkb->first_event;
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Events tell only changes, so a key already down now has to be asked for. Without a reply
    // nothing counts as held.
    const XcbReply<xcb_xkb_get_state_reply_t> keyboard(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    m_held = keyboard && (keyboard->baseMods != 0 || keyboard->baseGroup != 0);
    qGuiApp->installNativeEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_active = state == Qt::ApplicationActive;
        update();
    });
    update();
}

XkbStateEvents::~XkbStateEvents()
{
    // Without the application, Qt's connection is gone too.
    if (!m_connection || !qGuiApp)
        return;
    qGuiApp->removeNativeEventFilter(this);
    // Leave Qt's connection as Qt set it up.
    select(true);
}

bool XkbStateEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client and is masked off. All XKB events share one
    // event number; their kind is in the second byte, which the generic struct calls pad0.
    if ((event->response_type & 0x7f) != m_firstEvent || event->pad0 != XCB_XKB_STATE_NOTIFY)
        return false;
    const auto *state = static_cast<const xcb_xkb_state_notify_event_t *>(message);
    // The base parts are the keys physically down; locks and latches do not count. If a lasting
    // change arrives with a modifier down, every change is selected again until its release.
    m_held = state->baseMods != 0 || state->baseGroup != 0;
    update();
    // Qt still handles every event itself.
    return false;
}

void XkbStateEvents::update()
{
    const bool everyChange = m_active || m_held;
    if (everyChange != m_everyChange)
        select(everyChange);
}

void XkbStateEvents::select(bool everyChange)
{
    m_everyChange = everyChange;
    xcb_xkb_select_events_details_t details {};
    // affectState names the bits to set and stateDetails their new values, so the parts left out
    // of the details are switched off, not kept.
    details.affectState = AllParts;
    details.stateDetails = everyChange ? AllParts : LastingParts;
    xcb_xkb_select_events_aux(
        m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0, &details);
    xcb_flush(m_connection);
}

#include "moc_XkbStateEvents.cpp"
