#pragma once

// Which application is in front, as the window system last reported it. The engine reads it on
// every tick; it judges, counts and times nothing.

#include <QObject>
#include <QString>

#include <optional>

class WindowSystem;

class ActivityMonitor : public QObject
{
    Q_OBJECT

public:
    explicit ActivityMonitor(WindowSystem &windowSystem, QObject *parent = nullptr);

    // Begins following activations; again once started it does nothing.
    void start();
    // None before `start()`, and after an activation of an application without an identifier.
    const std::optional<QString> &frontmostBundleID() const { return m_frontmost; }

private:
    void setFrontmost(const QString &appId);

    WindowSystem &m_windowSystem;
    std::optional<QString> m_frontmost;
    bool m_started = false;
};
