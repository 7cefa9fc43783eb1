#pragma once

// What the sidebar's settings take from the program around them: whether this desktop lets the
// window reserver keep the sidebar's strip free, and a way to put changed sidebar settings into
// effect at once. The composition root provides it; the settings pane never reaches the reserver
// or the sidebar's windows itself.

#include <QObject>

class SidebarControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the window manager lets the reserver list and move other applications' windows;
    // where it does not, reservation waits for one that does.
    virtual bool reservationAvailable() const = 0;

    // Re-applies the state's sidebar settings (edge, display, reservation): docks the sidebar,
    // sets its windows' levels and starts the reserver, or stops it when reservation is off or in
    // a dry run.
    virtual void applySidebarSettings(bool animated) = 0;

Q_SIGNALS:
    void reservationAvailableChanged();
};
