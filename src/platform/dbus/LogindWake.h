#pragma once

// Waking from sleep, as logind announces it: PrepareForSleep(false) on the system bus. Any
// client of the bus can send a signal of that name; only the one from the connection that owns
// "org.freedesktop.login1" counts.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class LogindWake : public QObject
{
    Q_OBJECT

public:
    // `bus` is the system bus, or a private one in tests.
    explicit LogindWake(const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping, const QDBusMessage &signal);

private:
    void learnOwner();

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    // The unique name that owns login1 now; empty while nobody does.
    QString m_owner;
};
