#include "dbus/PortalMotionSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {

const QString PortalService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString Settings = u"org.freedesktop.portal.Settings"_s;
const QString Group = u"org.gnome.desktop.interface"_s;
const QString Key = u"enable-animations"_s;

// Read answers a variant inside a variant (ReadOne, newer, only one); either is taken apart.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalMotionSetting::PortalMotionSetting(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Taken as the whole message: a slot naming QDBusVariant among its parameters is refused
    // (connect answers false) while that type is not yet known to the meta-type system by name.
    m_bus.connect(PortalService, PortalPath, Settings, u"SettingChanged"_s, this, SLOT(onSettingChanged(QDBusMessage)));
    const QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, Settings, u"Read"_s)
        << Group << Key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isValid())
            setFromValue(reply.value().variant());
        finished->deleteLater();
    });
}

void PortalMotionSetting::onSettingChanged(const QDBusMessage &signal)
{
    // (group, key, value)
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3 && arguments.at(0).toString() == Group && arguments.at(1).toString() == Key)
        setFromValue(arguments.at(2));
}

void PortalMotionSetting::setFromValue(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    // Anything but a boolean is not this key's value: keep what we have.
    if (plain.metaType() != QMetaType::fromType<bool>())
        return;
    const bool enabled = plain.toBool();
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT animationsEnabledChanged(enabled);
}

#include "moc_PortalMotionSetting.cpp"
