#pragma once

// The running Kolvexa's door on the session bus. The first process owns the name "com.zelmo.kolvexa"
// and answers org.freedesktop.Application on "/com/zelmo/kolvexa": Activate shows its day window,
// ActivateAction runs a named action (the quick-add panel of "kolvexa --quick-add"). A later start
// finds the name taken, hands its request to the owner and ends, before it connects to any window
// system. A start on another bus with the same home is stopped by the instance lock instead.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // Serves Activate and ActivateAction once this process owns the name. It is called as soon as
    // the name is ours, long before the program can act on a request: what arrives until `answer()`
    // waits for it.
    bool serve();
    // From now on `onActivate` shows the window and `onAction` runs the named action; the requests
    // that waited run first, in their order.
    void answer(std::function<void()> onActivate, std::function<void(const QString &)> onAction);

private:
    void activate();
    void runAction(const QString &name);

    QDBusConnection m_bus;
    std::function<void()> m_onActivate;
    std::function<void(const QString &)> m_onAction;
    bool m_answering = false;
    // The requests that came before `answer()`: an empty name asks for the window.
    QStringList m_waiting;
};
