#pragma once

// A connection of our own to the X server, beside Qt's: the window-system layer watches root
// properties and grabs keys on it without reaching into Qt's event handling. Events are read
// when the socket has data and whenever the event loop is about to sleep (replies to our own
// requests can leave events queued inside xcb).

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

template<typename T> struct XcbFree
{
    void operator()(T *p) const { std::free(p); }
};
// A reply or event of xcb, freed with free().
template<typename T> using XcbReply = std::unique_ptr<T, XcbFree<T>>;

class XcbConnection : public QObject
{
    Q_OBJECT

public:
    // Upper bounds on the lengths of the root's client and supported-atom lists we read: a
    // misbehaving client could otherwise make us fetch an arbitrarily long property.
    static constexpr quint32 MaxClients = 4096;
    static constexpr quint32 MaxAtoms = 1024;

    // Connects to the display named by $DISPLAY.
    explicit XcbConnection(QObject *parent = nullptr);
    ~XcbConnection() override;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t *get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }
    xcb_screen_t *screen() const { return m_screen; }

    // The atom of a name, interned once.
    xcb_atom_t atom(const char *name);

    // Sends what is buffered and waits until the server has handled it.
    void sync();
    // The same, then hands out the events that came before the server's answer.
    void roundTrip();

    // Reads a property of 32-bit values (atoms, windows, cardinals), at most `maxValues` of them.
    QList<quint32> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxValues);
    // Reads a text property (STRING or UTF8_STRING), at most `maxBytes` of it.
    QByteArray text(xcb_window_t window, xcb_atom_t property, quint32 maxBytes);

Q_SIGNALS:
    void eventReceived(const xcb_generic_event_t *event);
    // Everything that had arrived has been handed out.
    void eventsRead();

private:
    void readEvents(bool fromSocket);

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_root = XCB_NONE;
    int m_screenNumber = 0;
    QSocketNotifier *m_notifier = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};
