#pragma once

// The only code that places, sizes and docks the sidebar's panel: its resting width and the
// resizing by the handle, the frame on the chosen display and edge inside that display's usable
// area, display changes, docking, hover expansion and the press-and-hold dock drag. Hover needs
// no sampler: the panel's enter and leave events and two single-shot waits (0.12 s and 0.3 s),
// after which the pointer is asked once, drive the pure hover rules.

#include "Clock.h"
#include "TimerSource.h"
#include "model/SidebarEdge.h"
#include "sidebar/SidebarGeometry.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QSettings;
class SidebarUIState;
class WindowSystem;

class SidebarController : public QObject
{
    Q_OBJECT
    // The wide view shows: expanded by hover or quick add, or wide enough at rest.
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(double restingWidth READ restingWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY layoutChanged)

public:
    static constexpr double defaultWidth = 80;
    static constexpr double maxWidth = 360;
    static constexpr double expandedWidth = 360;
    // From this resting width on, the wide view shows at rest.
    static constexpr double wideFrom = 228;
    static constexpr double draggedOpacity = 0.85;
    static constexpr std::chrono::milliseconds holdTime { 400 };
    static constexpr double holdTolerance = 5;

    struct Options
    {
        WindowSystem *windowSystem = nullptr;
        SidebarUIState *ui = nullptr;
        QSettings *defaults = nullptr;
        TimerSource *timers = nullptr;
        const Clock *clock = nullptr;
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

    // The display with that number, else the first one; none without displays.
    static QScreen *screen(std::optional<quint32> displayId);
    // The panel's frame `width` wide at the current edge of the current display's usable area;
    // empty without a display.
    QRect frame(double width) const;
    // The strip the sidebar occupies at rest, which the window reserver keeps free.
    QRect restingStrip() const { return frame(m_restingWidth); }

    void dock(SidebarEdge edge, std::optional<quint32> displayId);
    void setForceOpen(bool forceOpen);

    // The resize handle: pressed, dragged to a global x, released.
    void beginResize();
    void resizeTo(double globalX);
    void endResize();

    // Quick add asked: open wide and take the keyboard.
    void requestedQuickAdd();

    // The dock gesture, from the panel's button events (global positions, timestamps in ms).
    void pressed(QPointF global, quint64 timestamp);
    void moved(QPointF global);
    void released(QPointF global);

    // Looks at the pointer once and decides hover.
    void sample();

    std::function<void()> onReservedFrameChange;
    std::function<void(SidebarEdge, std::optional<quint32>)> onDock;

Q_SIGNALS:
    void layoutChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const QRect &frame);
    void apply(bool expand);
    void resetHover();
    void holdCheck(quint64 at);
    void beginDockDrag();
    void followMouse(QPointF global);
    void endDockDrag(QPointF global);
    void reserve();
    void reportReservedFrame();

    Options m_options;
    QPointer<QWindow> m_panel;
    double m_restingWidth = defaultWidth;
    SidebarEdge m_edge = SidebarEdge::Right;
    std::optional<quint32> m_displayId;
    bool m_resizing = false;
    bool m_forceOpen = false;
    SidebarHover m_hover;
    DockPress m_press;
    double m_grabOffset = 0;
    std::unique_ptr<TimerSource::Timer> m_hoverTimer;
    std::unique_ptr<TimerSource::Timer> m_holdTimer;
};
