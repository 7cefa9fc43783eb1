#pragma once

// The overlay controller's windows: one full-screen window per screen, made with the window
// system's overlay role, each showing the screen's view; the one under the pointer gets the
// keyboard, and Escape on it goes to the controller. Windows are made when something is shown
// and destroyed when it is cleared.

#include "transitions/OverlayHost.h"

#include <QList>
#include <QPointer>

class QQmlEngine;
class QQuickWindow;
class QScreen;
class WindowSystem;

class OverlayWindows : public OverlayHost
{
    Q_OBJECT

public:
    explicit OverlayWindows(WindowSystem &windowSystem, QObject *parent = nullptr);
    ~OverlayWindows() override;

    // The engine that builds the views; nothing is drawn before it is set.
    void setEngine(QQmlEngine *engine);

    void show(const ScreenContent &screen, OverlayClock *clock, const std::function<void()> &escape) override;
    void clear() override;

    const QList<QPointer<QQuickWindow>> &windows() const { return m_windows; }

private:
    QQuickWindow *makeWindow(QScreen *screen, const ScreenContent &content, OverlayClock *clock);
    void watchScreen(QScreen *screen);

    WindowSystem &m_windowSystem;
    QPointer<QQmlEngine> m_engine;
    QList<QPointer<QQuickWindow>> m_windows;
    std::function<void()> m_escape;
};
