/*
 * Finds the application behind a window by trying what the window says of itself first and its
 * process's executable last. `appIdOf` asks for the process on each call, since the process number
 * both validates the remembered answer and serves as the last resort in `resolve`. Only answers
 * that are not empty stay in `m_known`, which `keepOnly` and `clear` trim.
 */
#include "x11/WindowIdentity.h"

#include "ApplicationDirectory.h"

#include <QFileInfo>

#include <xcb/res.h>

using namespace Qt::StringLiterals;

namespace {

// Far longer than any real class name or application identifier.
constexpr quint32 MaxNameBytes = 512;

} // namespace

WindowIdentity::WindowIdentity(XcbConnection &connection, const ApplicationDirectory &directory)
    : m_connection(connection)
    , m_directory(directory)
{
    if (!m_connection.isConnected())
        return;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection.get(), &xcb_res_id);
    if (extension && extension->present) {
        // Client identifiers can be queried from X-Resource 1.2 on: an answer of 1.0 leaves the
        // flag false, 1.2 and 2.0 set it.
        const XcbReply<xcb_res_query_version_reply_t> version(
            xcb_res_query_version_reply(m_connection.get(), xcb_res_query_version(m_connection.get(), 1, 2), nullptr));
        m_hasResourceExtension = version && (version->server_major > 1 || version->server_minor >= 2);
    }
}

QString WindowIdentity::appIdOf(xcb_window_t window)
{
    if (window == XCB_NONE)
        return {};
    // The process is asked for before the lookup, so even a remembered window costs a request; a
    // different process makes the entry miss.
    const quint32 pid = pidOf(window);
    const auto found = m_known.constFind(window);
    if (found != m_known.constEnd() && found->pid == pid)
        return found->appId;
    const QString appId = resolve(window, pid);
    if (!appId.isEmpty())
        m_known.insert(window, { appId, pid });
    else
        m_known.remove(window);
    return appId;
}

quint32 WindowIdentity::pidOf(xcb_window_t window)
{
    xcb_connection_t *c = m_connection.get();
    if (m_hasResourceExtension) {
        xcb_res_client_id_spec_t spec { window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
        const XcbReply<xcb_res_query_client_ids_reply_t> reply(
            xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
        if (reply) {
            for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem;
                 xcb_res_client_id_value_next(&ids)) {
                // The server may list several kinds of identifier; only a process number of
                // exactly one 32-bit value is taken.
                if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                    && xcb_res_client_id_value_value_length(ids.data) == 1)
                    return *xcb_res_client_id_value_value(ids.data);
            }
        }
    }
    // Reached without the extension, and also when its query fails or lists no process.
    const QList<quint32> pid = m_connection.cardinals(window, m_connection.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    return pid.isEmpty() ? 0 : pid.first();
}

void WindowIdentity::keepOnly(const QSet<xcb_window_t> &windows)
{
    // `erase` returns the next entry, so only the kept ones advance the iterator. An empty set
    // forgets everything.
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (windows.contains(it.key()))
            ++it;
        else
            it = m_known.erase(it);
    }
}

QString WindowIdentity::resolve(xcb_window_t window, quint32 pid)
{
    const QString gtkId
        = QString::fromUtf8(m_connection.text(window, m_connection.atom("_GTK_APPLICATION_ID"), MaxNameBytes));
    if (!gtkId.isEmpty() && m_directory.find(gtkId, {}))
        return gtkId;

    // WM_CLASS holds two NUL-terminated texts: the instance name, then the class name.
    const QByteArray wmClass = m_connection.text(window, XCB_ATOM_WM_CLASS, 2 * MaxNameBytes);
    // "term\0Term\0" splits into "term", "Term" and an empty rest, which is ignored; without a NUL
    // there is only an instance name.
    const QList<QByteArray> parts = wmClass.split('\0');
    const QString instanceName = parts.size() > 0 ? QString::fromUtf8(parts.at(0)) : QString();
    const QString className = parts.size() > 1 ? QString::fromUtf8(parts.at(1)) : QString();
    if (!instanceName.isEmpty() || !className.isEmpty()) {
        const QString byClass = m_directory.idForWindowClass(instanceName, className);
        if (!byClass.isEmpty())
            return byClass;
    }

    if (pid == 0)
        return {};
    // The link target is empty when the process has ended or its link may not be read, and the
    // window then stays unidentified.
    const QString executable = QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget();
    return executable.isEmpty() ? QString() : m_directory.idForExecutable(executable);
}
