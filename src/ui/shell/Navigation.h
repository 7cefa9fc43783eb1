#pragma once

// Brings the day window to the front on a pane, from anywhere in the program: a menu shortcut,
// a sidebar button, a notification action, a second start of the program. The day window is
// the top-level window whose object name begins with "day".

#include "shell/Destination.h"

#include <QObject>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

class AppState;
class MainWindowModel;
class QJSEngine;
class QQmlEngine;
class QWindow;

class Navigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // `state` answers linkedInPath; without it there is none.
    explicit Navigation(MainWindowModel &model, const AppState *state = nullptr, QObject *parent = nullptr);

    // How a closed day window comes back; set by whoever owns the window.
    void setOpenWindow(std::function<void()> openWindow);

    // Shows the pane, then brings the day window to the front.
    void open(DayView::Destination destination);
    // The same for a pane's raw value; an unknown one changes nothing but still shows the window.
    Q_INVOKABLE void open(const QString &pane);
    // Brings the day window to the front, restoring it when minimized and opening it when closed.
    Q_INVOKABLE void showWindow();
    // The pane is selected and the day window is on screen and not minimized.
    bool isShowing(DayView::Destination destination) const;

    // The path of today's outreach contact list, from today's plan or an enabled routine.
    std::optional<QString> linkedInPath() const;

    // The day window when it is visible or minimized; nothing when it is closed.
    static QWindow *dayWindow();

    // The instance the composition root handed to the engine.
    static Navigation *create(QQmlEngine *, QJSEngine *);

private:
    MainWindowModel &m_model;
    const AppState *m_state;
    std::function<void()> m_openWindow;
};
