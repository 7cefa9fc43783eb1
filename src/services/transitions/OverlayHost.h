#pragma once

// Where the overlay controller's screens become windows: one per screen, above everything, the
// one under the pointer with the keyboard. The controller decides what is shown and for how
// long; the host only draws it, and says when the screens changed so it is drawn anew.

#include "transitions/ScreenContent.h"

#include <QObject>

#include <functional>

class OverlayClock;

class OverlayHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces whatever is shown with one window per screen showing `screen` with `clock`.
    // `escape` runs when the user presses Escape on the window with the keyboard.
    virtual void show(const ScreenContent &screen, OverlayClock *clock, const std::function<void()> &escape) = 0;
    // Closes every window.
    virtual void clear() = 0;

Q_SIGNALS:
    // A screen was added or removed, or changed its geometry.
    void screensChanged();
};
