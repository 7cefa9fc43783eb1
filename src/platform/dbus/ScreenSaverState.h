#pragma once

// Whether the desktop's screen saver or lock is on, as org.freedesktop.ScreenSaver tells it:
// asked once at the start, then followed through ActiveChanged. Off where nobody offers the
// interface.

#include <QDBusConnection>
#include <QObject>

class ScreenSaverState : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverState(const QDBusConnection &bus, QObject *parent = nullptr);

    bool active() const { return m_active; }

Q_SIGNALS:
    void activeChanged(bool active);

private Q_SLOTS:
    void setActive(bool active);

private:
    QDBusConnection m_bus;
    bool m_active = false;
};
