#pragma once

// Offers the missing morning check-in as a full-screen ritual when the user shows up at the
// computer. The engine wakes it on each tick in which the user is present; it asks the engine to
// put the ritual up when a check-in is due, nothing else is in front, the check-in pane is not
// already on screen and the user has not just put it off. It also takes the ritual down when the
// user goes to the form or the check-in is made elsewhere. One instance, owned by the
// composition root; main thread only.

#include "checkin/CheckInNudge.h"
#include "shell/Destination.h"

#include <QObject>

class AppState;
class Clock;
class FeierabendStatus;
class MainWindowModel;
class Navigation;
class OverlayController;
class TransitionEngine;

class CheckInPresenter : public QObject
{
    Q_OBJECT

public:
    // Everything must outlive the presenter; `overlay` is the engine's own controller.
    struct Options
    {
        AppState *state = nullptr;
        // The program's time: the system's plus the test clock.
        const Clock *clock = nullptr;
        TransitionEngine *engine = nullptr;
        OverlayController *overlay = nullptr;
        FeierabendStatus *status = nullptr;
        MainWindowModel *windowModel = nullptr;
        Navigation *navigation = nullptr;
    };

    explicit CheckInPresenter(Options options, QObject *parent = nullptr);

    // Arms the watch over whether a check-in is due and which pane the day window shows; nothing
    // is presented before. A second call does nothing.
    void start();
    bool isStarted() const { return m_started; }

    // The user is at the computer: puts the ritual up when everything allows it.
    void userShowedUp();

    const CheckInNudge &nudge() const { return m_nudge; }

Q_SIGNALS:
    void nudgeChanged();

private:
    // The ritual's secondary and adjust buttons, Escape, and the user going to the form.
    void later();
    // The ritual's primary button: the check-in without the form.
    void checkIn();
    void scheduleObservation();
    void observe();
    void setNudge(const CheckInNudge &nudge);
    // Takes the ritual down when the engine shows it; any other screen stays.
    void hideRitual();

    AppState &m_state;
    const Clock &m_clock;
    TransitionEngine &m_engine;
    OverlayController &m_overlay;
    FeierabendStatus &m_status;
    MainWindowModel &m_windowModel;
    Navigation &m_navigation;

    CheckInNudge m_nudge;
    bool m_started = false;
    bool m_observationQueued = false;
    // What the last observation saw; only a change of either acts.
    bool m_seenNeedsCheckIn = false;
    DayView::Destination m_seenPane = DayView::Destination::Today;
};
