#pragma once

// The overlay controller's windows: one full-screen window per screen, made with the window
// system's overlay role, each showing the screen's view over one model that all of them share;
// the one under the pointer gets the keyboard, and Escape on it goes to the controller. Windows
// are made when something is shown and destroyed when it is cleared; drawing the same screen
// again (the displays changed) keeps its model, so what was settled on it stays settled.

#include "screens/ScreenViews.h"
#include "transitions/OverlayHost.h"

#include <QList>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QQuickWindow;
class QScreen;
class WindowSystem;

class OverlayWindows : public OverlayHost
{
    Q_OBJECT

public:
    // `toolScan` finds the coding tools running as command-line programs for the Feierabend screen.
    explicit OverlayWindows(WindowSystem &windowSystem, ScreenViews::ToolScan toolScan = {}, QObject *parent = nullptr);
    ~OverlayWindows() override;

    // The engine that builds the views; nothing is drawn before it is set.
    void setEngine(QQmlEngine *engine);

    void show(const ScreenContent &screen, OverlayClock *clock, const std::function<void()> &escape) override;
    void clear() override;

    const QList<QPointer<QQuickWindow>> &windows() const { return m_windows; }
    // Whether the windows hide the whole desktop from the user: shown on every screen, and opaque
    // because no compositor blends them over what lies below.
    bool coversDesktop() const { return m_coversDesktop; }
    // The view model the windows share; none while nothing is shown.
    QObject *model() const { return m_model; }

Q_SIGNALS:
    void coversDesktopChanged();

private:
    QQuickWindow *makeWindow(QScreen *screen);
    void followCover();
    void setCoversDesktop(bool covers);
    void closeWindows();
    void dropModel();
    void watchScreen(QScreen *screen);

    WindowSystem &m_windowSystem;
    ScreenViews::ToolScan m_toolScan;
    QPointer<QQmlEngine> m_engine;
    QList<QPointer<QQuickWindow>> m_windows;
    std::function<void()> m_escape;
    QPointer<QObject> m_model;
    QPointer<OverlayClock> m_modelClock;
    QString m_component; // the view's source
    bool m_coversDesktop = false;
};
