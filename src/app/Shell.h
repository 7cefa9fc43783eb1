#pragma once

// The program around its windows: the services, the day window with its first pane, the requests
// of later starts, the update messages, and an orderly end on quit, logout and termination
// signals.

#include "AppServices.h"
#include "transitions/ScreenContent.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <memory>
#include <optional>

class QGuiApplication;
class QQmlEngine;
class QuickAddController;
class SceneRunner;
class SingleInstance;
class TestHook;
class ToolWindow;

class Shell : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        TestSwitches switches;
        AppServices::Config config;
        // The session-bus name this process owns, whose requests the shell answers; none where a
        // test runs several shells in one process, or without a session bus.
        SingleInstance *instance = nullptr;
        // Started as "kolvexa --quick-add": the quick-add panel opens once the day window is up (a
        // start that found the program running handed the request over before it got here).
        bool quickAdd = false;
    };

    Shell(QGuiApplication &app, Options options, QObject *parent = nullptr);
    ~Shell() override;

    // Everything up to the shown day window. Returns an exit code when this process is to end
    // at once, after a failure.
    std::optional<int> start();

    AppServices &services() { return *m_services; }
    QQmlEngine &engine() { return *m_engine; }
    QuickAddController &quickAdd() { return *m_quickAdd; }
    // The day window while it is shown; a closed one goes soon after it hides and comes back when
    // the user asks for the day again, one put away under a screen when the screen goes.
    QQuickWindow *dayWindow() const { return m_dayWindow; }
    // The window that tells the user what an update check found; none before the first message.
    QQuickWindow *updateMessageWindow() const;
    // The scene runner of a dry run; nothing in a normal run.
    SceneRunner *sceneRunner() const { return m_sceneRunner.get(); }

Q_SIGNALS:
    // The day window drew its first frame.
    void firstFrame();

private:
    // Makes the day window (not yet shown); false when its QML failed.
    bool makeDayWindow();
    // Shows the day window, made again at its last place and state when it was given up.
    void openDayWindow();
    // A full-screen screen that hides the whole desktop hides the day window too, which then goes
    // like a closed one; it comes back where and as it was once the screen is gone, with the
    // keyboard only if it had it.
    void followOverlayCover();
    void applyFirstNavigation();
    void showUpdateMessage();
    // The hook and the launch scenes of a dry run.
    void listenForTestScenes();
    void runStartScenes();
    void setTestClock(const std::optional<QString> &clock);
    // Gives up the closed day window and what its scene used: the window with its backing store
    // and scene graph, caches, and the allocator's free pages.
    void releaseMemory();
    // Hands the pages of the program's files that are not in use back to the system: once after
    // start-up, and when the day window has stayed closed a while.
    void releaseFilePages();
    void showPreview(const ScreenContent &screen);
    // An action that a later start handed over.
    void runAction(const QString &name);

    QGuiApplication &m_app;
    Options m_options;
    QElapsedTimer m_sinceStart;
    QTimer m_closedPagesRelease;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<QQmlEngine> m_engine;
    // The day window as the engine made it, and a guarded view of it as a window.
    std::unique_ptr<QObject> m_dayWindowRoot;
    QPointer<QQuickWindow> m_dayWindow;
    // Where the day window was and how (maximised or not) when it was given up.
    std::optional<QRect> m_dayWindowGeometry;
    Qt::WindowStates m_dayWindowStates;
    // The day window was put away under a screen that covers the desktop, and whether it was the
    // active window then.
    bool m_dayWindowCovered = false;
    bool m_dayWindowActiveBeforeCover = false;
    std::unique_ptr<ToolWindow> m_updateMessage;
    // The window of the full-screen screens' previews in a dry run, and the screen it shows.
    std::unique_ptr<ToolWindow> m_preview;
    QPointer<QObject> m_previewScreen;
    std::unique_ptr<QuickAddController> m_quickAdd;
    std::unique_ptr<SceneRunner> m_sceneRunner;
    std::unique_ptr<TestHook> m_testHook;
};
