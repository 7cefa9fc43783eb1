#pragma once

// Shows, places and hides the sidebar's detail card panel whenever the card model, the plan or
// the sidebar's edge changes (once per batch of changes), and closes the card when the keyboard
// goes anywhere but the sidebar or a detail card panel. The card decides what it shows; this
// decides where.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class AppState;
class DetailCardModel;
class QQmlEngine;
class QWindow;
class SidebarUIState;
class WindowSystem;

class DetailPanelController : public QObject
{
    Q_OBJECT

public:
    DetailPanelController(
        SidebarUIState &ui, AppState &state, WindowSystem &windows, QQmlEngine &engine, QObject *parent = nullptr);
    ~DetailPanelController() override;

    // Made for the first card shown; null until then.
    QQuickWindow *panel() const { return m_panel; }

    // A window that keeps the card open while it has the keyboard: a detail card panel, or a
    // window that says so with the property "keepsDetailCard" (the sidebar's panel).
    static bool keepsCard(const QWindow *window);

private:
    bool makePanel();
    void scheduleLayout();
    void layout();
    void hide();
    void closeUnlessKeyStays();

    SidebarUIState &m_ui;
    DetailCardModel &m_model;
    AppState &m_state;
    WindowSystem &m_windows;
    QQmlEngine &m_engine;
    QPointer<QQuickWindow> m_panel;
    bool m_panelFailed = false;
    bool m_layoutPending = false;
    bool m_wasActive = false;
};
