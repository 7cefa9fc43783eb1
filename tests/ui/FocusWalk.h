#pragma once

// Walking a window with Tab as a keyboard user does, and whether each control the walk reaches
// shows that it has the keyboard: the window is drawn with the keyboard on the control and again
// with it elsewhere, and the control's place must differ between the two pictures. Text fields
// show their caret instead of a ring and blink it, so they are left out.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace FocusWalk {

struct Stop
{
    QQuickItem *item = nullptr;
    QRect rect; // in window pixels, with room for a ring drawn just outside
    QImage drawn; // that part of the window with the keyboard on the item
};

inline bool isInside(const QQuickItem *item, const QQuickItem *within)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == within)
            return true;
    }
    return false;
}

inline bool isTextField(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

inline QRect pixelsOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect().adjusted(-3, -3, 3, 3);
}

// Presses Tab `tabs` times and keeps each stop inside `within` that is no text field, in order,
// each stop once.
inline QList<Stop> tabThrough(QQuickWindow *window, QQuickItem *within, int tabs)
{
    QList<Stop> stops;
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || !isInside(focused, within) || isTextField(focused))
            continue;
        if (std::any_of(stops.cbegin(), stops.cend(), [focused](const Stop &stop) { return stop.item == focused; }))
            continue;
        const QRect rect = pixelsOf(focused);
        stops.append({ focused, rect, window->grabWindow().copy(rect) });
    }
    return stops;
}

// The names of the stops whose place looks the same without the keyboard on them; the keyboard
// goes to `elsewhere`, a text field, for the second picture.
inline QStringList withoutRing(QQuickWindow *window, const QList<Stop> &stops, QQuickItem *elsewhere)
{
    elsewhere->forceActiveFocus(Qt::TabFocusReason);
    const QImage rest = window->grabWindow();
    QStringList unseen;
    for (const Stop &stop : stops) {
        if (rest.copy(stop.rect) == stop.drawn)
            unseen.append(stop.item->objectName().isEmpty() ? QString::fromLatin1(stop.item->metaObject()->className())
                                                            : stop.item->objectName());
    }
    return unseen;
}

inline QStringList names(const QList<Stop> &stops)
{
    QStringList list;
    for (const Stop &stop : stops)
        list.append(stop.item->objectName());
    return list;
}

} // namespace FocusWalk
