#pragma once

// The view model of the wide sidebar's timeline card: the hour scale of its window with the
// work-end and now lines, the visible items at their rectangles with their state, the hover that
// feeds the detail card, and the wheel that moves the window by whole hours (back to its default
// place 30 seconds after the last turn).
//
// `items` (rows kept in place, so the views stay while the focus or the time changes): key (the
// item's id), title, category, reminder, boxX, boxY, boxWidth, boxHeight, timeState ("done",
// "now", "upcoming", "overdue", "past"), mustDo, hasAction, linkedInPath, timeRange, startText,
// dimmed, index (among the blocks). A block too narrow for its card has no row. `hours`: maps
// with y and label.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"
#include "pill/DetailCardModel.h"
#include "sidebar/SidebarUIState.h"

#include <QHash>
#include <QRectF>
#include <QTimer>
#include <QVariantList>

class SidebarTimelineModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SidebarUIState *sidebar READ sidebar WRITE setSidebar NOTIFY inputChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY inputChanged)
    Q_PROPERTY(double labelWidth READ labelWidth WRITE setLabelWidth NOTIFY inputChanged)
    Q_PROPERTY(int offsetHours READ offsetHours NOTIFY viewChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY viewChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY viewChanged)
    Q_PROPERTY(QString mascotPose READ mascotPose NOTIFY viewChanged)
    Q_PROPERTY(QVariantList hours READ hours NOTIFY viewChanged)
    Q_PROPERTY(RowModel *items READ items CONSTANT)
    // Negative when the line is not drawn.
    Q_PROPERTY(double workEndY READ workEndY NOTIFY viewChanged)
    Q_PROPERTY(double nowY READ nowY NOTIFY viewChanged)
    // The rectangle of the item that holds the detail card, in the area; null when none shows.
    Q_PROPERTY(QRectF focusedRect READ focusedRect NOTIFY viewChanged)

public:
    static constexpr int returnAfterMs = 30000;

    explicit SidebarTimelineModel(QObject *parent = nullptr);

    SidebarUIState *sidebar() const { return m_sidebar; }
    void setSidebar(SidebarUIState *sidebar);
    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    double labelWidth() const { return m_labelWidth; }
    void setLabelWidth(double width);

    int offsetHours() const { return m_offsetHours; }
    QString rangeText() const { return m_view.range; }
    QString emptyText() const { return m_view.empty; }
    QString mascotPose() const { return m_view.pose; }
    QVariantList hours() const { return m_view.hours; }
    RowModel *items() const { return m_items; }
    double workEndY() const { return m_view.workEndY; }
    double nowY() const { return m_view.nowY; }
    QRectF focusedRect() const { return m_view.focusedRect; }

    // A wheel turn over the area: whole hours of `angleDelta` (120 units an hour; a positive
    // turn shows earlier hours). Precise pixel distances are not used: on X11 they come beside
    // the angle units of the same turn.
    Q_INVOKABLE void wheel(double angleDelta);
    // The pointer at a point of the area, or gone (`inside` false): the item under it goes to
    // the detail card, none while the overdue list is open.
    Q_INVOKABLE void track(double x, double y, bool inside);
    // A click on an item pins its card and asks for the keyboard.
    Q_INVOKABLE void pin(const QString &id);
    // The check button of a block: done, or open again.
    Q_INVOKABLE void toggleDone(const QString &id);
    // Back to the default window, as the pending return does.
    Q_INVOKABLE void returnToDefault();

Q_SIGNALS:
    void inputChanged();
    void viewChanged();

protected:
    void recompute() override;

private:
    struct View
    {
        QString range, empty, pose;
        QVariantList hours;
        double workEndY = -1;
        double nowY = -1;
        QRectF focusedRect;
        friend bool operator==(const View &, const View &) = default;
    };

    void closeLostFocus();
    DetailCardModel *detail() const { return m_sidebar ? m_sidebar->detail() : nullptr; }

    QPointer<SidebarUIState> m_sidebar;
    QList<QMetaObject::Connection> m_detailConnections;
    double m_width = 0;
    double m_height = 0;
    double m_labelWidth = 46;
    int m_offsetHours = 0;
    double m_wheelRest = 0;
    QTimer m_return;
    RowModel *m_items;
    QList<PlanItem> m_visible;
    QHash<QString, QRectF> m_rects;
    View m_view;
};
