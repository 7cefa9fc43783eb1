#pragma once

// One full-screen screen in front of everything on every screen at once, with a countdown that
// the screens read and that closes the screen when it runs out, and the caller's two callbacks:
// what Escape does, and what happens when the screen ends for whatever reason. It knows nothing
// about what it shows: the host draws the screen it is given.

#include "transitions/OverlayClock.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class OverlayHost;

class OverlayController : public QObject
{
    Q_OBJECT

public:
    // `suppressed` (a dry run told to draw no overlays) keeps the windows away, while the clock,
    // the callbacks and the countdown go on as usual. The host must outlive the controller.
    OverlayController(OverlayHost &host, bool suppressed, QObject *parent = nullptr);
    ~OverlayController() override;

    // Shows `screen` everywhere after closing what was shown (its end callback runs first).
    // `seconds` none: no countdown; the screen stays until hidden or replaced.
    void present(std::optional<int> seconds, PlainAction escape, PlainAction onEnd, ScreenContent screen);
    // Closes what is shown and runs its end callback once; nothing when nothing is shown.
    void hide();
    // The block-start screen of one item with a countdown, for scenes: Escape closes it from the
    // third second on, never for a must-do item.
    void show(const PlanItem &item, int countdown);

    bool isShowing() const { return m_clock != nullptr; }
    // The clock of what is shown; none while nothing is.
    OverlayClock *clock() const { return m_clock; }
    const std::optional<ScreenContent> &screen() const { return m_screen; }

    // What the key window's Escape does: runs the escape callback of what is shown now.
    void escape();
    // One pass of the countdown: counts a second that has passed, and closes the screen once
    // the count is full. The countdown's timer runs it.
    void countdownPass();
    // Draws what is shown again on the screens there are now.
    void rebuildWindows();

private:
    OverlayHost &m_host;
    const bool m_suppressed;
    QPointer<OverlayClock> m_clock;
    std::optional<ScreenContent> m_screen;
    PlainAction m_escape;
    PlainAction m_onEnd;
    QTimer m_countdown;
    // The timer's next pass follows a second that has passed.
    bool m_secondPassed = false;
};
