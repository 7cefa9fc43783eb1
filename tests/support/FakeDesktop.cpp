/*
 * Plays two desktop services on one bus connection: `start()` exports the objects and claims their
 * names, and the setters change what the objects answer and broadcast the matching signal. The
 * signal builders are separate, so that a test can also send a signal without changing the stored
 * answer.
 */
#include "FakeDesktop.h"

using namespace Qt::StringLiterals;

namespace {

// The destructor must disconnect by this same name, which also keeps the connection apart from
// Qt's shared session bus connection.
const QString connectionName = u"desktop-stand-in"_s;
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString screenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverPath = u"/org/freedesktop/ScreenSaver"_s;
const QString interfaceGroup = u"org.gnome.desktop.interface"_s;
const QString animationsKey = u"enable-animations"_s;

} // namespace

QDBusVariant FakeSettingsPortal::Read(const QString &group, const QString &key) const
{
    // An unknown group or key gets an empty string rather than a D-Bus error.
    const QVariant value = group == interfaceGroup && key == animationsKey ? QVariant(animations) : QVariant(QString());
    // The portal answers a variant inside the variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
}

FakeDesktop::FakeDesktop()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{ }

FakeDesktop::~FakeDesktop()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

bool FakeDesktop::start()
{
    // Each object is registered before its name, so a caller that sees the name finds the object.
    // The chain stops at the first failure.
    return m_bus.isConnected() && m_bus.registerObject(portalPath, &m_portal, QDBusConnection::ExportAllSlots)
        && m_bus.registerService(portalService)
        && m_bus.registerObject(screenSaverPath, &m_screenSaver, QDBusConnection::ExportAllSlots)
        && m_bus.registerService(screenSaverService);
}

void FakeDesktop::setAnimations(bool enabled)
{
    // Stored before the signal goes out, so a listener that asks again gets the new value.
    m_portal.animations = enabled;
    m_bus.send(settingChanged(interfaceGroup, animationsKey, enabled));
}

void FakeDesktop::setScreenSaverActive(bool active)
{
    m_screenSaver.active = active;
    m_bus.send(activeChanged(active));
}

QDBusMessage FakeDesktop::settingChanged(const QString &group, const QString &key, const QVariant &value)
{
    QDBusMessage signal
        = QDBusMessage::createSignal(portalPath, u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
    // The wrapping makes the third argument a D-Bus variant instead of a plain boolean. It is one
    // layer here, against two in `Read()`.
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    return signal;
}

QDBusMessage FakeDesktop::activeChanged(bool active)
{
    QDBusMessage signal = QDBusMessage::createSignal(screenSaverPath, screenSaverService, u"ActiveChanged"_s);
    signal << active;
    return signal;
}
