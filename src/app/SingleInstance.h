#pragma once

// One Kolvexa per user session. The first process owns the session-bus name "com.zelmo.kolvexa"
// and answers org.freedesktop.Application.Activate on "/com/zelmo/kolvexa" by showing its day
// window; a later start finds the name taken, asks the owner to activate and ends. Without a
// session bus every start runs on its own.

#include <QDBusConnection>
#include <QObject>

#include <functional>

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim { Owner, Taken, NoBus };

    static constexpr auto serviceName = "com.zelmo.kolvexa";
    static constexpr auto objectPath = "/com/zelmo/kolvexa";

    explicit SingleInstance(QDBusConnection bus, QObject *parent = nullptr);

    // Tries to own the name, without queueing behind another owner.
    Claim claim();
    // Asks the owner of the name to show its window; false when it could not be reached.
    bool activateOwner();
    // Serves Activate once this process owns the name; `onActivate` shows the window.
    bool serve(std::function<void()> onActivate);

private:
    QDBusConnection m_bus;
};
