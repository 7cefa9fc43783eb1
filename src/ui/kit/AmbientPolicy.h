#pragma once

// When the animations that run all day (the mascot's breath, the overdue pulse) may move. They
// are decoration, worth a redraw twenty times a second only while someone looks at them, and
// the program stays open beside the user's work all day. A window is watched while it is the
// active window, while the pointer is over it, and for 30 seconds after input reached it.
// Nothing is watched while the user is away: no input anywhere for 60 seconds, or the screen
// saver or lock is on. Animations that answer an action (an arriving block, a countdown) are not
// ambient and do not ask.
//
// QML asks per window: `AmbientPolicy.watch(Window.window).live`.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QWindow>

#include <chrono>

class AmbientPolicy;
class WindowSystem;

// Whether one window is watched; made by the policy, one per window, gone with the window.
class AmbientWatch : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool watched READ watched NOTIFY watchedChanged)
    Q_PROPERTY(bool live READ live NOTIFY liveChanged)

public:
    // What one window's watch knows of it at a moment.
    struct Facts
    {
        bool visible = false;
        bool active = false;
        bool pointerInside = false;
        // Input reached it within the grace time.
        bool recentInput = false;
    };
    // The rules, apart from the events that feed them.
    static bool isWatched(const Facts &facts)
    {
        return facts.visible && (facts.active || facts.pointerInside || facts.recentInput);
    }
    static bool isLive(const Facts &facts, bool away) { return isWatched(facts) && !away; }

    AmbientWatch(QWindow &window, AmbientPolicy &policy);

    // Active, under the pointer, or touched within the grace time.
    bool watched() const { return m_watched; }
    // Watched while the user is present: when ambient animations run.
    bool live() const { return m_live; }

Q_SIGNALS:
    void watchedChanged();
    void liveChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class AmbientPolicy;
    void update();
    void inputArrived();
    void graceEnded();

    QPointer<QWindow> m_window;
    AmbientPolicy &m_policy;
    bool m_pointerInside = false;
    bool m_recentInput = false;
    // One timer for the grace time, not restarted by every pointer move: it looks at the time
    // of the last input when it fires and waits for the rest.
    QElapsedTimer m_sinceInput;
    QTimer m_grace;
    bool m_watched = false;
    bool m_live = false;
};

class AmbientPolicy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool away READ away NOTIFY awayChanged)

public:
    static constexpr std::chrono::seconds inputGrace { 30 };
    static constexpr double awaySeconds = 60;
    // How often the idle time is asked while a window is watched; the only work the policy does
    // on its own, and none while nothing is watched.
    static constexpr std::chrono::seconds awayCheck { 5 };

    // Without a window system the user never counts as away from idle time alone.
    AmbientPolicy(WindowSystem *windowSystem, QObject *parent);

    // The instance the composition root handed to the engine.
    static AmbientPolicy *create(QQmlEngine *, QJSEngine *);

    // The watch of a window (made on first use); none for anything else.
    Q_INVOKABLE AmbientWatch *watch(QObject *window);

    bool away() const { return m_screenSaverActive || m_idleAway; }
    // The desktop's screen saver or lock came on or went off.
    void setScreenSaverActive(bool active);
    // Asks the idle time now.
    void checkAway();

Q_SIGNALS:
    void awayChanged();

private:
    friend class AmbientWatch;
    void watchChanged();
    void setAway(bool screenSaver, bool idle);

    WindowSystem *m_windowSystem;
    QHash<QWindow *, AmbientWatch *> m_watches;
    QTimer m_awayCheck;
    bool m_screenSaverActive = false;
    bool m_idleAway = false;
};
