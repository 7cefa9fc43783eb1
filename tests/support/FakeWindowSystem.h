#pragma once

// A window system for tests that are not about the window system: the test sets what is in
// front, what runs, the idle time and the pointer, and reads what was hidden and activated.

#include "WindowSystem.h"

#include <QHash>
#include <QScreen>
#include <QSet>
#include <QWindow>

class FakeWindowSystem : public WindowSystem
{
    Q_OBJECT

public:
    using WindowSystem::WindowSystem;

    Control applicationControl() const override { return control; }
    QString frontmostAppId() const override { return m_frontmost; }
    QStringList runningAppIds() const override { return running; }
    void hideApplications(const QSet<QString> &appIds) override;
    double idleSeconds() override { return idle; }
    PointerState pointer() const override { return pointerState; }
    void makeOverlay(QWindow *window, QScreen *screen) override
    {
        window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        if (screen)
            window->setGeometry(screen->geometry());
        overlays.append(window);
    }
    void makeFloatingPanel(QWindow *window) override { panels.append(window); }
    void activate(QWindow *window, quint32 timestamp) override { activations.append({ window, timestamp }); }
    QRect usableArea(QScreen *screen) const override
    {
        return usableAreas.value(screen, screen ? screen->geometry() : QRect());
    }
    bool compositing() const override { return composited; }
    QuickAddHotKey registerHotKey() override
    {
        if (!hotKeyAvailable)
            hotKey = QuickAddHotKey::None;
        else
            hotKey = windowManagerHoldsAltSpace ? QuickAddHotKey::CtrlAltSpace : QuickAddHotKey::AltSpace;
        return hotKey;
    }

    // Brings an application to the front (empty: none), as a window switch would.
    void bringToFront(const QString &appId)
    {
        m_frontmost = appId;
        Q_EMIT frontmostChanged(appId);
    }
    void pressHotKey(quint32 timestamp = 1) { Q_EMIT hotKeyPressed(timestamp); }
    // The key taken by another program after a change of the keyboard's mapping, and the other
    // one taken too.
    void loseHotKey() { changeHotKey(QuickAddHotKey::None); }
    // The key that holds after a change of the keyboard's mapping.
    void changeHotKey(QuickAddHotKey key)
    {
        hotKey = key;
        Q_EMIT hotKeyChanged(key);
    }
    void wake() { Q_EMIT woke(); }

    Control control = Control::Available;
    QStringList running;
    QSet<QString> hidden;
    double idle = 0;
    PointerState pointerState;
    QList<QWindow *> overlays;
    QList<QWindow *> panels;
    QList<std::pair<QWindow *, quint32>> activations;
    QHash<QScreen *, QRect> usableAreas;
    bool composited = true;
    // Whether any key can be had, and whether Alt+Space is the window manager's.
    bool hotKeyAvailable = true;
    bool windowManagerHoldsAltSpace = false;
    QuickAddHotKey hotKey = QuickAddHotKey::None;

private:
    QString m_frontmost;
};
