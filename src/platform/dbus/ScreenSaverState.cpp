/*
 * Mirrors the screen saver's state in m_active. The reply to GetActive and every ActiveChanged
 * signal end in setActive(), which tells listeners about real changes only. An error reply leaves
 * the state as it was.
 */
#include "dbus/ScreenSaverState.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

const QString ScreenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString ScreenSaverPath = u"/org/freedesktop/ScreenSaver"_s;

} // namespace

ScreenSaverState::ScreenSaverState(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Subscribed before asking, so a change that comes while the question is under way is not
    // missed.
    m_bus.connect(
        ScreenSaverService, ScreenSaverPath, ScreenSaverService, u"ActiveChanged"_s, this, SLOT(setActive(bool)));
    const QDBusMessage call
        = QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService, u"GetActive"_s);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<bool> reply = *finished;
        if (reply.isValid())
            setActive(reply.value());
        finished->deleteLater();
    });
}

void ScreenSaverState::setActive(bool active)
{
    // A first answer of false matches the initial value, so it emits nothing.
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged(active);
}

#include "moc_ScreenSaverState.cpp"
