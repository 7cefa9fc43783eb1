/*
 * Runs a private xcb connection and turns what arrives on it into Qt signals. The constructor
 * either sets up the connection, screen and root together or leaves the connection null, which the
 * later methods answer with empty results. Property and atom requests block until their reply is
 * there, and events that arrive meanwhile stay in xcb's queue. The socket notifier and the
 * dispatcher's aboutToBlock both lead to readEvents, which hands them out one by one and closes
 * each batch with eventsRead.
 */
#include "x11/XcbConnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

XcbConnection::XcbConnection(QObject *parent)
    : QObject(parent)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for and the
    // object still disconnected to free it.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    // The display string names the screen: ":0.1" gives 1, so the loop steps once. A number past
    // the last screen runs the iterator out, and the object stays unconnected.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screenNumber = screenNumber;
    m_screen = screens.data;
    m_root = m_screen->root;

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(true); });
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { readEvents(false); });
}

XcbConnection::~XcbConnection()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t XcbConnection::atom(const char *name)
{
    const QByteArray key(name);
    const auto found = m_atoms.constFind(key);
    if (found != m_atoms.constEnd())
        return *found;
    if (!m_connection)
        return XCB_NONE;
    // The 0 is only_if_exists: the server creates an unknown name, so the result does not depend
    // on another client having used it first.
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(key.size()), key.constData()), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    m_atoms.insert(key, atom);
    return atom;
}

void XcbConnection::sync()
{
    if (!m_connection)
        return;
    // The server handles a client's requests in order, so the answer to this cheap one proves that
    // the earlier ones are done. Its content is not used.
    const XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XcbConnection::roundTrip()
{
    sync();
    readEvents(false);
}

QList<quint32> XcbConnection::cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxValues)
{
    QList<quint32> values;
    if (!m_connection || window == XCB_NONE)
        return values;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, maxValues), nullptr));
    // A missing property has format 0 and another type is reported as such; both give an empty
    // list, like a property without values.
    if (!reply || reply->format != 32 || reply->type != type)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // For format 32 the length comes in bytes: 12 bytes are 3 values.
    const int count = std::min<int>(xcb_get_property_value_length(reply.get()) / 4, int(maxValues));
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QByteArray XcbConnection::text(xcb_window_t window, xcb_atom_t property, quint32 maxBytes)
{
    if (!m_connection || window == XCB_NONE)
        return {};
    // The length is counted in 32-bit units.
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    // Rounding up to whole units can bring more than was asked: a limit of 10 fetches 3 units, 12
    // bytes, and is cut back here.
    const int length = std::min<int>(xcb_get_property_value_length(reply.get()), int(maxBytes));
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

void XcbConnection::readEvents(bool fromSocket)
{
    if (!m_connection)
        return;
    // Handlers make requests of their own, whose replies can bring more events into xcb's
    // queue; those are handed out too before the event loop sleeps.
    for (bool socket = fromSocket;; socket = false) {
        bool any = false;
        for (;;) {
            xcb_generic_event_t *raw
                = socket ? xcb_poll_for_event(m_connection) : xcb_poll_for_queued_event(m_connection);
            if (!raw)
                break;
            any = true;
            // The event is freed at the end of this pass, so a receiver may use the pointer only
            // during the signal.
            const XcbReply<xcb_generic_event_t> event(raw);
            Q_EMIT eventReceived(event.get());
        }
        if (!any)
            break;
        Q_EMIT eventsRead();
    }
    // A broken connection's socket stays readable, and the notifier would otherwise fire without
    // end.
    if (xcb_connection_has_error(m_connection) && m_notifier)
        m_notifier->setEnabled(false);
}

#include "moc_XcbConnection.cpp"
