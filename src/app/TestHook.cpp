/*
 * Subscribes to three D-Bus signals and passes the text each one carries to its handler. The slots
 * share deliver(), which asks fromOwnUser() about the sender before it looks at the handler or the
 * arguments. install() also records whether the bus daemon runs as our user, and that answer later
 * decides for senders that have already left the bus.
 */
#include "TestHook.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLoggingCategory>

#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcTestHook, "com.zelmo.kolvexa.testhook", QtWarningMsg)

TestHook::TestHook(QDBusConnection bus, Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_handlers(std::move(handlers))
{ }

bool TestHook::install()
{
    if (!m_bus.isConnected())
        return false;
    const QDBusReply<uint> daemonUser = m_bus.interface()->serviceUid(u"org.freedesktop.DBus"_s);
    m_busIsOurs = daemonUser.isValid() && daemonUser.value() == ::getuid();
    const QString interface = QString::fromLatin1(interfaceName);
    // An empty service and path match every sender and every object.
    bool listening = m_bus.connect(QString(), QString(), interface, u"pane"_s, this, SLOT(onPane(QDBusMessage)));
    // connect() stands before "&& listening" so that it runs even when an earlier subscription was
    // refused; the result is still false after a single refusal.
    listening
        = m_bus.connect(QString(), QString(), interface, u"clock"_s, this, SLOT(onClock(QDBusMessage))) && listening;
    listening
        = m_bus.connect(QString(), QString(), interface, u"scene"_s, this, SLOT(onScene(QDBusMessage))) && listening;
    return listening;
}

void TestHook::onPane(const QDBusMessage &message)
{
    deliver(message, m_handlers.pane);
}

void TestHook::onClock(const QDBusMessage &message)
{
    deliver(message, m_handlers.clock);
}

void TestHook::onScene(const QDBusMessage &message)
{
    deliver(message, m_handlers.scene);
}

bool TestHook::fromOwnUser(const QDBusMessage &message) const
{
    // A message without a sender didn't come through the bus daemon, so nobody vouches for it.
    if (message.service().isEmpty() || !m_bus.interface())
        return false;
    const QDBusReply<uint> uid = m_bus.interface()->serviceUid(message.service());
    // A known user id settles the matter alone, whoever runs the daemon.
    if (uid.isValid())
        return uid.value() == ::getuid();
    // The daemon's user counts only for a sender that has gone. Another error, such as a timeout,
    // leaves the sender unknown and the signal is dropped.
    return m_busIsOurs && uid.error().name() == "org.freedesktop.DBus.Error.NameHasNoOwner"_L1;
}

void TestHook::deliver(const QDBusMessage &message, const std::function<void(const std::optional<QString> &)> &handler)
{
    if (!fromOwnUser(message)) {
        qCWarning(lcTestHook) << "ignored a test signal from" << message.service() << "that is not known to be ours";
        return;
    }
    if (!handler)
        return;
    const QList<QVariant> arguments = message.arguments();
    // The type is compared exactly, not converted: a signal with the number 5 reaches the handler
    // as nothing, not as "5". Arguments after the first are ignored.
    if (!arguments.isEmpty() && arguments.first().metaType() == QMetaType::fromType<QString>())
        handler(arguments.first().toString());
    else
        handler(std::nullopt);
}

#include "moc_TestHook.cpp"
