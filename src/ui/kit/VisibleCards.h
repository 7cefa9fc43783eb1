#pragma once

// Keeps a translucent window of ours told to the window system as the cards it shows: named
// items of its scene, each a rounded rectangle with the item's own `radius` (0 without one).
// Without a compositor the window is cut to them; they are followed as they move and resize.

#include "WindowSystem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

class VisibleCards : public QObject
{
    Q_OBJECT

public:
    // The items are looked up by object name among the window's own, now; names not found are left out.
    VisibleCards(WindowSystem &windows, QQuickWindow *window, const QStringList &itemNames, QObject *parent = nullptr);

    // Tells the cards as they are now, when they changed since the last time.
    void update();

private:
    WindowSystem &m_windows;
    QPointer<QQuickWindow> m_window;
    QList<QPointer<QQuickItem>> m_items;
    QList<VisibleCard> m_told;
    bool m_toldOnce = false;
};
