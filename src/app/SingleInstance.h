#pragma once

// One Kolvexa per user session. The first process owns the session-bus name "com.zelmo.kolvexa"
// and answers org.freedesktop.Application on "/com/zelmo/kolvexa": Activate shows its day window,
// ActivateAction runs a named action (the quick-add panel of "kolvexa --quick-add"). A later start
// finds the name taken, hands its request to the owner and ends. Without a session bus every start
// runs on its own.

#include <QDBusConnection>
#include <QObject>
#include <QString>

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
    // The action that opens the quick-add panel.
    static constexpr auto quickAddAction = "quick-add";

    // Asks the owner of the name to show its window, or with an `action` to run that action;
    // false when it could not be reached.
    bool activateOwner(const QString &action = {});
    // Serves Activate and ActivateAction once this process owns the name; `onActivate` shows the
    // window, `onAction` runs the named action.
    bool serve(std::function<void()> onActivate, std::function<void(const QString &)> onAction);

private:
    QDBusConnection m_bus;
};
