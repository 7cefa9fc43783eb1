#include "dbus/LogindWake.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

using namespace Qt::StringLiterals;

namespace {

const QString Login1 = u"org.freedesktop.login1"_s;

} // namespace

LogindWake::LogindWake(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_watcher = new QDBusServiceWatcher(Login1, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) { m_owner = newOwner; });
    learnOwner();
    // Subscribed without a sender so the check below, not a match rule, decides; the bus
    // fills in the true sender of every message.
    m_bus.connect(QString(), u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s,
        this, SLOT(onPrepareForSleep(bool, QDBusMessage)));
}

void LogindWake::learnOwner()
{
    // Asked once, without waiting; the watcher keeps it current from then on.
    const QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                  u"org.freedesktop.DBus"_s, u"GetNameOwner"_s)
        << Login1;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<QString> reply = *finished;
        // An owner change seen meanwhile is newer than this answer.
        if (reply.isValid() && m_owner.isEmpty())
            m_owner = reply.value();
        finished->deleteLater();
    });
}

void LogindWake::onPrepareForSleep(bool sleeping, const QDBusMessage &signal)
{
    if (sleeping || m_owner.isEmpty() || signal.service() != m_owner)
        return;
    Q_EMIT woke();
}

#include "moc_LogindWake.cpp"
