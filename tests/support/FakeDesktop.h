#pragma once

// The desktop's screen saver and settings portal as the program asks them, owned by a
// connection of their own on the session bus (a private one: tests that use it run under
// dbus-run-session). The settings portal knows the one key the program reads,
// "enable-animations" of "org.gnome.desktop.interface".

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

class FakeSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool animations = true;

public Q_SLOTS:
    // NOLINTNEXTLINE(readability-identifier-naming): the method's name on the bus
    QDBusVariant Read(const QString &group, const QString &key) const;
};

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool active = false;

public Q_SLOTS:
    // NOLINTNEXTLINE(readability-identifier-naming): the method's name on the bus
    bool GetActive() const { return active; }
};

class FakeDesktop
{
public:
    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    // Takes the desktop's names; false when the bus is missing or someone else holds them.
    bool start();

    // What the services answer from now on, announced to everyone on the bus.
    void setAnimations(bool enabled);
    void setScreenSaverActive(bool active);

    // The connection that owns the names, for signals a test sends itself.
    QDBusConnection &bus() { return m_bus; }

    static QDBusMessage settingChanged(const QString &group, const QString &key, const QVariant &value);
    static QDBusMessage activeChanged(bool active);

private:
    QDBusConnection m_bus;
    FakeSettingsPortal m_portal;
    FakeScreenSaver m_screenSaver;
};
