/*
 * Answers idle-time readings without blocking: seconds() hands back the stored answer and lets
 * ask() send an asynchronous D-Bus call whose reply updates it for a later reading. Mutter is
 * asked first; a failed call moves m_source on to the screen-saver service, and a failure there
 * ends the asking for good. m_asking keeps at most one call under way.
 */
#include "dbus/SessionIdleTime.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcIdleTime, "com.zelmo.kolvexa.platform")

} // namespace

SessionIdleTime::SessionIdleTime(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{ }

double SessionIdleTime::seconds()
{
    ask();
    return m_lastSeconds;
}

void SessionIdleTime::ask()
{
    // Readings taken while a call is pending start no second one; they just get the previous
    // answer.
    if (m_asking || m_source == Source::None || !m_bus.isConnected())
        return;
    const bool mutter = m_source == Source::Mutter;
    const QDBusMessage call = mutter
        ? QDBusMessage::createMethodCall(u"org.gnome.Mutter.IdleMonitor"_s, u"/org/gnome/Mutter/IdleMonitor/Core"_s,
            u"org.gnome.Mutter.IdleMonitor"_s, u"GetIdletime"_s)
        : QDBusMessage::createMethodCall(u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
            u"org.freedesktop.ScreenSaver"_s, u"GetSessionIdleTime"_s);
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, mutter](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // Cleared before the fallback below, whose nested ask() would otherwise return at its
        // guard.
        m_asking = false;
        const QDBusMessage reply = finished->reply();
        const QVariant value = reply.arguments().value(0);
        // An error reply or an empty one counts as failure. From Mutter, 90500 becomes 90.5.
        if (reply.type() == QDBusMessage::ReplyMessage && value.canConvert<qulonglong>()) {
            // Mutter counts milliseconds, the screen-saver interface seconds.
            m_lastSeconds = mutter ? double(value.toULongLong()) / 1000.0 : double(value.toULongLong());
            return;
        }
        if (mutter) {
            m_source = Source::ScreenSaver;
            ask();
            return;
        }
        m_source = Source::None;
        qCWarning(lcIdleTime, "Kolvexa: no idle monitor on this desktop; idle time reads 0");
    });
}

#include "moc_SessionIdleTime.cpp"
