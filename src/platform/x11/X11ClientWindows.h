#pragma once

// The client windows of an EWMH window manager on the layer's xcb connection. Each listed
// window is watched for ConfigureNotify and PropertyNotify; changes are handed out once per
// batch of events, so a window being dragged costs no round trip per motion.

#include "ClientWindows.h"
#include "x11/XcbConnection.h"

#include <QSet>

class X11ClientWindows : public ClientWindows
{
    Q_OBJECT

public:
    explicit X11ClientWindows(XcbConnection &connection, QObject *parent = nullptr);

    bool available() const override { return m_available; }
    QList<ClientWindow> clients(const QList<quint32> &ids = {}) override;
    QList<QRect> monitors() const override;
    bool buttonsDown() override;
    void setFrames(const QList<std::pair<ClientWindow, QRect>> &frames) override;
    void setFollowing(bool following) override;

private:
    bool probe();
    void handleEvent(const xcb_generic_event_t *event);
    void flushEvents();
    void followClientList();
    QList<quint32> clientList();

    XcbConnection &m_connection;
    bool m_available = false;
    bool m_following = false;
    QSet<quint32> m_watched;
    QList<quint32> m_changed;
    bool m_clientListChanged = false;
    bool m_supportChanged = false;
    bool m_layoutChanged = false;
    bool m_activeChanged = false;
};
