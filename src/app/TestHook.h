#pragma once

// The interface-test hook of a dry run: an outside test driver puts the running program into a
// known state by emitting D-Bus signals on the session bus, with the interface
// "com.zelmo.kolvexa.test", any object path, and one text argument:
//   "pane"  — a pane's raw value: the day window switches to it;
//   "clock" — a clock time "HH:mm": the test clock moves to it;
//   "scene" — a scene word: the scene runner runs it.
// Signals are heard only from connections of this process's own user; the bus tells whose a
// connection is, so another user's process that reaches the bus can't steer the program. A
// driver such as dbus-send leaves the bus right after sending, before it can be asked about; its
// signal is heard when the bus daemon itself runs as our user, since such a session bus admits
// no other user's connections.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusMessage;

class TestHook : public QObject
{
    Q_OBJECT

public:
    static constexpr auto interfaceName = "com.zelmo.kolvexa.test";

    // Each handler receives the signal's first argument when it is a text, nothing otherwise.
    struct Handlers
    {
        std::function<void(const std::optional<QString> &)> pane;
        std::function<void(const std::optional<QString> &)> clock;
        std::function<void(const std::optional<QString> &)> scene;
    };

    TestHook(QDBusConnection bus, Handlers handlers, QObject *parent = nullptr);

    // Starts listening; false when the bus refused one of the three subscriptions.
    bool install();

private Q_SLOTS:
    void onPane(const QDBusMessage &message);
    void onClock(const QDBusMessage &message);
    void onScene(const QDBusMessage &message);

private:
    bool fromOwnUser(const QDBusMessage &message) const;
    void deliver(const QDBusMessage &message, const std::function<void(const std::optional<QString> &)> &handler);

    QDBusConnection m_bus;
    Handlers m_handlers;
    bool m_busIsOurs = false;
};
