#pragma once

// The only code that places, sizes and docks the sidebar's panel: its resting width and the
// resizing by the handle, the frame on the chosen display and edge inside that display's usable
// area, display changes, docking, hover expansion and the press-and-hold dock drag. Hover needs
// no sampler: the panel's enter and leave events and two single-shot waits (0.12 s and 0.3 s),
// after which the pointer is asked once, drive the pure hover rules.
//
// The panel's QML reads the layout of its two hosts (the narrow and the wide view) from here:
// their widths, which one shows and how opaque it is, and the corner radius. Every state change
// raises a generation counter; an animation's last step acts only while the counter still holds
// the value it had when the animation began, so a superseded animation never undoes a newer one.

#include "Clock.h"
#include "TimerSource.h"
#include "kit/QueuedOnce.h"
#include "model/SidebarEdge.h"
#include "sidebar/SidebarGeometry.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class Motion;
class QQuickWindow;
class QScreen;
class QSettings;
class QVariantAnimation;
class SidebarUIState;
class WindowSystem;

class SidebarController : public QObject
{
    Q_OBJECT
    // The wide view shows: expanded by hover or quick add, or wide enough at rest.
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(double restingWidth READ restingWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY layoutChanged)
    // The two hosts: their widths, whether each is shown, and their opacity (animated).
    Q_PROPERTY(double narrowWidth READ narrowWidth NOTIFY layoutChanged)
    Q_PROPERTY(double wideWidth READ wideWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool narrowShown READ narrowShown NOTIFY layoutChanged)
    Q_PROPERTY(bool wideShown READ wideShown NOTIFY layoutChanged)
    Q_PROPERTY(double narrowOpacity READ narrowOpacity NOTIFY opacitiesChanged)
    Q_PROPERTY(double wideOpacity READ wideOpacity NOTIFY opacitiesChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY layoutChanged)
    // A compositor blends the panel over the desktop; without one it is drawn opaque.
    Q_PROPERTY(bool translucent READ translucent NOTIFY layoutChanged)

public:
    static constexpr double defaultWidth = 80;
    static constexpr double maxWidth = 360;
    static constexpr double expandedWidth = 360;
    // From this resting width on, the wide view shows at rest.
    static constexpr double wideFrom = 228;
    static constexpr double draggedOpacity = 0.85;
    static constexpr std::chrono::milliseconds holdTime { 400 };
    static constexpr double holdTolerance = 5;
    static constexpr double wideRadius = 30;
    static constexpr double narrowRadius = 22;
    static constexpr std::chrono::milliseconds expandTime { 220 };
    static constexpr std::chrono::milliseconds collapseTime { 200 };
    static constexpr std::chrono::milliseconds dockTime { 420 };
    static constexpr std::chrono::milliseconds homeTime { 300 };

    struct Options
    {
        WindowSystem *windowSystem = nullptr;
        SidebarUIState *ui = nullptr;
        QSettings *defaults = nullptr;
        TimerSource *timers = nullptr;
        const Clock *clock = nullptr;
        // The desktop's wish for less motion shortens docking to a jump; none: full motion.
        const Motion *motion = nullptr;
        SidebarEdge edge = SidebarEdge::Right;
        std::optional<quint32> displayId;
    };

    explicit SidebarController(Options options, QObject *parent = nullptr);
    ~SidebarController() override;

    // The panel window; the controller watches its enter, leave and button events.
    void setPanel(QWindow *panel);
    QWindow *panel() const { return m_panel; }

    double restingWidth() const { return m_restingWidth; }
    SidebarEdge edge() const { return m_edge; }
    std::optional<quint32> displayId() const { return m_displayId; }
    bool expanded() const { return m_hover.expanded; }
    bool wide() const { return m_hover.expanded || m_restingWidth >= wideFrom; }
    const SidebarHover &hover() const { return m_hover; }
    const DockPress &press() const { return m_press; }
    double narrowWidth() const { return m_narrowWidth; }
    double wideWidth() const { return m_wideWidth; }
    bool narrowShown() const { return m_narrow.shown; }
    bool wideShown() const { return m_wide.shown; }
    double narrowOpacity() const { return m_narrow.opacity; }
    double wideOpacity() const { return m_wide.opacity; }
    double cornerRadius() const { return m_cornerRadius; }
    bool translucent() const { return m_translucent; }
    quint64 generation() const { return m_generation; }
    bool animating() const;

    // The display with that number, else the first one; none without displays.
    static QScreen *screen(std::optional<quint32> displayId);
    // The panel's frame `width` wide at the current edge of the current display's usable area;
    // empty without a display.
    QRect frame(double width) const;
    // The strip the sidebar occupies at rest, which the window reserver keeps free.
    QRect restingStrip() const { return frame(m_restingWidth); }

    void dock(SidebarEdge edge, std::optional<quint32> displayId, bool animated = false);
    void setForceOpen(bool forceOpen);

    // The resize handle: pressed, dragged to a global x (read from the panel's own move events
    // while the handle is held), released.
    Q_INVOKABLE void beginResize();
    void resizeTo(double globalX);
    Q_INVOKABLE void endResize();

    // Quick add asked: open wide and take the keyboard.
    void requestedQuickAdd();
    // Something in the panel that closes on Escape was opened: the panel takes the keyboard,
    // which it otherwise leaves to the user's work, so the key reaches it.
    Q_INVOKABLE void takeKeyboard();

    // The dock gesture, from the panel's button events (global positions, timestamps in ms).
    void pressed(QPointF global, quint64 timestamp);
    void moved(QPointF global);
    void released(QPointF global);

    // Looks at the pointer once and decides hover.
    void sample();
    // The same on the next turn of the event loop, once for any number of asks.
    void sampleLater();

    // Something is dragged over the panel: it widens at once, like the pill, so that the drop
    // lands on the whole sidebar; `left` says the drag went away again.
    void dragEntered();
    void dragLeft();

    // Whether a press at `position` (in the window) lands on a text field, where it selects text
    // instead of picking the sidebar up.
    static bool hitsTextField(QQuickWindow *window, QPointF position);

    std::function<void()> onReservedFrameChange;
    std::function<void(SidebarEdge, std::optional<quint32>)> onDock;

Q_SIGNALS:
    void layoutChanged();
    void opacitiesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Host
    {
        bool shown = true;
        double opacity = 1;
    };
    // Where an animation ends: the panel's frame and opacity and the hosts' opacities.
    struct Look
    {
        QRect frame;
        double panelOpacity = 1;
        double narrowOpacity = 1;
        double wideOpacity = 0;
    };

    void place(const QRect &frame);
    void applyRestingLayout();
    void setContentWidths(double narrow, double wide);
    Look currentLook() const;
    void setLook(const Look &look);
    // Runs to `to` in `duration` (at once for zero); `done` runs at the end only when no state
    // change came in between.
    void animate(
        const Look &to, std::chrono::milliseconds duration, const QEasingCurve &curve, std::function<void()> done = {});
    void stopAnimation();
    bool reduceMotion() const;
    void apply(bool expand);
    void resetHover();
    void reopenIfForced();
    void holdCheck(quint64 at);
    void beginDockDrag();
    void followMouse(QPointF global);
    void endDockDrag(QPointF global);
    void reserve();
    void reportReservedFrame();
    void widen();

    Options m_options;
    QPointer<QWindow> m_panel;
    double m_restingWidth = defaultWidth;
    SidebarEdge m_edge = SidebarEdge::Right;
    std::optional<quint32> m_displayId;
    bool m_resizing = false;
    bool m_forceOpen = false;
    // A drag left the panel: its button no longer holds the sidebar open.
    bool m_dragAway = false;
    QueuedOnce m_sampleLater { this, [this] { sample(); } };
    SidebarHover m_hover;
    DockPress m_press;
    double m_grabOffset = 0;
    std::unique_ptr<TimerSource::Timer> m_hoverTimer;
    std::unique_ptr<TimerSource::Timer> m_holdTimer;
    double m_narrowWidth = defaultWidth;
    double m_wideWidth = expandedWidth;
    Host m_narrow;
    Host m_wide { false, 0 };
    double m_cornerRadius = narrowRadius;
    bool m_translucent = false;
    quint64 m_generation = 0;
    QPointer<QVariantAnimation> m_animation;
};
