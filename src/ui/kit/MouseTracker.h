#pragma once

// Reports where the pointer is over an area and which scroll-wheel events happen over it,
// without ever taking a click or a scroll away from what lies behind or in front of it. It
// watches its window's events instead of receiving them, so buttons behind it still get their
// clicks and the list it lies on still scrolls.

#include <QPointF>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

class MouseTracker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool containsPointer READ containsPointer NOTIFY containsPointerChanged)

public:
    explicit MouseTracker(QQuickItem *parent = nullptr);
    ~MouseTracker() override;

    bool containsPointer() const { return m_inside; }

Q_SIGNALS:
    // A point in the tracker's coordinates (top-left origin) on entry and on every movement.
    void moved(QPointF point);
    // The pointer left, or the tracker was hidden or left its window: no position any more.
    void exited();
    // A wheel event over the visible tracker; it is delivered as usual all the same.
    void scrolled(QPointF angleDelta, QPointF pixelDelta, QPointF point);
    void containsPointerChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void watch(QQuickWindow *window);
    void pointerAt(const QPointF &scenePoint);
    void leave();
    bool covers(const QPointF &local) const;

    QPointer<QQuickWindow> m_window;
    bool m_inside = false;
};
