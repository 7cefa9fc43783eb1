#pragma once

// Which installed application a client window belongs to. Other clients' properties are
// untrusted input: they are read with a cap, only ever looked up in the application directory,
// and never used as a path. The process of a window is known to the server (X-Resource), or
// claimed by the window (_NET_WM_PID); only its executable, as the kernel reports it, is
// compared with the entries' programs.

#include "x11/XcbConnection.h"

#include <QHash>
#include <QSet>
#include <QString>

class ApplicationDirectory;

class WindowIdentity
{
public:
    WindowIdentity(XcbConnection &connection, const ApplicationDirectory &directory);

    // The desktop-file identifier of the window's application, or empty. Found identities are
    // kept per window together with its process, as the server hands the numbers of a closed
    // client's windows to the next client; a window without one is asked again next time, as
    // programs may set their application identifier after mapping.
    QString appIdOf(xcb_window_t window);
    // The process that owns the window, 0 when unknown.
    quint32 pidOf(xcb_window_t window);

    // Forgets windows that are gone, or everything after the entries changed.
    void keepOnly(const QSet<xcb_window_t> &windows);
    void clear() { m_known.clear(); }

private:
    QString resolve(xcb_window_t window, quint32 pid);

    struct Known
    {
        QString appId;
        quint32 pid;
    };

    XcbConnection &m_connection;
    const ApplicationDirectory &m_directory;
    QHash<xcb_window_t, Known> m_known;
    bool m_hasResourceExtension = false;
};
