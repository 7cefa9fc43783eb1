/*
 * Lays the day's items out as positioned rows, hour marks and lines over a window of hours that
 * the wheel can shift. The setters store their input and schedule a refresh, while a wheel turn
 * that moves the window refreshes at once. recompute then rebuilds everything from the stored
 * inputs and leaves the result in m_visible and m_rects. The pointer's hit test and the closing of
 * the detail card read those two, so they work on the layout computed last.
 */
#include "SidebarTimelineModel.h"

#include "dayview/SidebarTimelineGeometry.h"
#include "kit/SegmentBarModel.h"
#include "planner/TimelineWindow.h"
#include "support/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;
namespace Geometry = SidebarTimelineGeometry;

// The names mirror the hash keys that recompute fills for each row, except key, which appears only
// in the rows.
SidebarTimelineModel::SidebarTimelineModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_items(new RowModel({ "title", "category", "reminder", "boxX", "boxY", "boxWidth", "boxHeight", "timeState",
                               "mustDo", "hasAction", "linkedInPath", "timeRange", "startText", "dimmed", "index" },
          this))
{
    // Starting a running timer begins its wait anew, so a series of turns ends in one return,
    // counted from the last of them.
    m_return.setSingleShot(true);
    m_return.setInterval(returnAfterMs);
    connect(&m_return, &QTimer::timeout, this, &SidebarTimelineModel::returnToDefault);
}

void SidebarTimelineModel::setSidebar(SidebarUIState *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    // The former card's connections go before the new ones are made; left in place, that card
    // would keep scheduling refreshes here.
    for (const QMetaObject::Connection &connection : std::as_const(m_detailConnections))
        disconnect(connection);
    m_detailConnections.clear();
    m_sidebar = sidebar;
    if (DetailCardModel *card = detail()) {
        // The focus decides the dimming, and a focus outside the window closes the card.
        m_detailConnections.append(
            connect(card, &DetailCardModel::hoverIDChanged, this, &SidebarTimelineModel::scheduleRefresh));
        m_detailConnections.append(
            connect(card, &DetailCardModel::pinnedIDChanged, this, &SidebarTimelineModel::scheduleRefresh));
    }
    Q_EMIT inputChanged();
    scheduleRefresh();
}

// An equal value returns early, so a binding that writes the same width again causes neither a
// signal nor a refresh. The height and the label width work alike.
void SidebarTimelineModel::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void SidebarTimelineModel::setHeight(double height)
{
    if (m_height == height)
        return;
    m_height = height;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void SidebarTimelineModel::setLabelWidth(double width)
{
    if (m_labelWidth == width)
        return;
    m_labelWidth = width;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void SidebarTimelineModel::wheel(double angleDelta)
{
    const int steps = Geometry::takeWheelHours(m_wheelRest, angleDelta);
    // A turn that yields no whole hour ends here, before the timer restarts, so it does not
    // prolong the stay in a shifted window.
    if (steps == 0)
        return;
    // The bounds come from a window made with offset 0, so they do not drift with the current
    // offset.
    const StateView day = view();
    const TimelineWindow bounds = TimelineWindow::make(
        now(), day.dateAtMinute(day.wakeMinute()), day.dateAtMinute(day.sleepMinute()), 0, calendar());
    // Positive steps lower the offset. From offset 1, two steps ask for -1; with an earliestOffset
    // of 0 the result is 0. std::clamp requires earliestOffset to be no greater than latestOffset.
    const int offset = std::clamp(m_offsetHours - steps, bounds.earliestOffset, bounds.latestOffset);
    // Every accepted turn restarts the wait, also one at a bound that moves nothing.
    m_return.start();
    if (offset != m_offsetHours) {
        m_offsetHours = offset;
        refresh();
    }
}

void SidebarTimelineModel::returnToDefault()
{
    // A caller other than the timer can arrive while the wait still runs; stopping it prevents a
    // second return later. Clearing the rest keeps part of an old turn from counting toward the
    // next one.
    m_return.stop();
    m_wheelRest = 0;
    if (m_offsetHours == 0)
        return;
    m_offsetHours = 0;
    refresh();
}

void SidebarTimelineModel::track(double x, double y, bool inside)
{
    DetailCardModel *card = detail();
    if (!card)
        return;
    // A card exists only through a set m_sidebar, so the check above covers this dereference too.
    if (!inside || m_sidebar->overdueListOpen()) {
        card->hover(std::optional<QString>());
        return;
    }
    card->hover(Geometry::hit(QPointF(x, y), m_rects, m_visible));
}

void SidebarTimelineModel::pin(const QString &id)
{
    if (DetailCardModel *card = detail())
        card->pin(id, true);
}

void SidebarTimelineModel::toggleDone(const QString &id)
{
    if (state())
        state()->toggleDone(id);
}

// Closes the card once its item has left m_visible. An item that is in the window but has no row
// is still in m_visible, so its card stays open.
void SidebarTimelineModel::closeLostFocus()
{
    DetailCardModel *card = detail();
    if (!card)
        return;
    const QString focused = card->shownID();
    if (focused.isEmpty())
        return;
    const bool visible
        = std::any_of(m_visible.cbegin(), m_visible.cend(), [&](const PlanItem &item) { return item.id == focused; });
    if (!visible)
        card->close();
}

void SidebarTimelineModel::recompute()
{
    const StateView day = view();
    const TimelineWindow window = TimelineWindow::make(
        now(), day.dateAtMinute(day.wakeMinute()), day.dateAtMinute(day.sleepMinute()), m_offsetHours, calendar());
    const SidebarTimelineScale scale = Geometry::scale(window, m_height, calendar());
    m_visible = Geometry::visibleItems(day.timelineItems(), window);
    m_rects = Geometry::itemRects(m_visible, scale, m_width, m_labelWidth);

    View next;
    const QString start = hhmm(window.start);
    const QString end = hhmm(window.end);
    next.range = L(u"sidebar.range"_s, { start, end });
    next.empty = L(u"sidebar.timeline.empty"_s, { start, end });
    next.pose = Json::rawValue(day.mascotPose());
    for (const QDateTime &hour : scale.hours())
        next.hours.append(QVariantMap { { u"y"_s, scale.y(hour) }, { u"label"_s, hhmm(hour) } });
    // On a day off, or with the end of work outside the window, workEndY keeps the -1 of a fresh
    // View and no line is drawn. nowY follows the same rule.
    if (day.isWorkday()) {
        const QDateTime workEnd = day.dateAtMinute(document().health.effective(document().settings).workEnd);
        if (scale.contains(workEnd))
            next.workEndY = scale.y(workEnd);
    }
    if (scale.contains(now()))
        next.nowY = scale.y(now());

    const QString focused = detail() ? detail()->shownID() : QString();
    // A focused id without a rectangle gives a null one, because value() returns a default for a
    // missing key.
    next.focusedRect = focused.isEmpty() ? QRectF() : m_rects.value(focused);
    // Numbers only the blocks that get a row: a block, a reminder and a block receive 0, -1 and 1.
    // A block skipped for lack of room takes no number, as the loop moves on before the increment.
    int blockIndex = 0;
    QList<QVariantHash> rows;
    for (const PlanItem &item : std::as_const(m_visible)) {
        const bool reminder = Geometry::isReminder(item);
        const QRectF rect = m_rects.value(item.id);
        // A block without room for its card draws nothing and gets no delegate: a crowd of
        // overlapping events would cost seconds of building for nothing to see. The pointer
        // still finds it by its rectangle.
        if (!reminder && !Geometry::hasRoomForCard(rect))
            continue;
        // The duration counts seconds: a start at 9:00 with 5400 ends at 10:30, and the cast drops
        // any fraction.
        rows.append({ { u"key"_s, item.id }, { u"title"_s, item.title },
            { u"category"_s, Json::rawValue(item.category) }, { u"reminder"_s, reminder }, { u"boxX"_s, rect.x() },
            { u"boxY"_s, rect.y() }, { u"boxWidth"_s, rect.width() }, { u"boxHeight"_s, rect.height() },
            { u"timeState"_s, SegmentBarModel::stateName(timeState(item, now())) }, { u"mustDo"_s, item.isMustDo },
            { u"hasAction"_s, item.action.has_value() },
            { u"linkedInPath"_s,
                item.action && item.action->kind == ItemAction::Kind::LinkedInList ? item.action->value : QString() },
            { u"timeRange"_s, hhmm(item.start) + QChar(0x2013) + hhmm(item.start.addSecs(qint64(item.duration))) },
            { u"startText"_s, hhmm(item.start) }, { u"dimmed"_s, !focused.isEmpty() && focused != item.id },
            { u"index"_s, reminder ? -1 : blockIndex } });
        if (!reminder)
            ++blockIndex;
    }
    // The rows are set before viewChanged, so its handlers already find the new items. An
    // unchanged View emits nothing.
    m_items->setRows(rows);
    if (next != m_view) {
        m_view = next;
        Q_EMIT viewChanged();
    }
    // Comes last because it needs the new m_visible; the rows and focusedRect above still reflect
    // the focus from before a close.
    closeLostFocus();
}

#include "moc_SidebarTimelineModel.cpp"
