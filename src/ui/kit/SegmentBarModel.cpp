#include "kit/SegmentBarModel.h"

#include "support/Json.h"
#include "weekly/GoalMatch.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

SegmentBarModel::SegmentBarModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void SegmentBarModel::setItems(const QVariantList &items)
{
    // Views hand the same list again whenever anything else they show changes, the clock
    // included; rebuilding the rows then would remake every delegate for nothing.
    if (items == m_items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
    relayout();
}

void SegmentBarModel::setLength(double length)
{
    if (length == m_length)
        return;
    m_length = length;
    Q_EMIT inputsChanged();
    relayout();
}

void SegmentBarModel::setGap(double gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    Q_EMIT inputsChanged();
    relayout();
}

void SegmentBarModel::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT inputsChanged();
    // Moving the clock moves the markers only; the segments stay where they are, and most ticks
    // leave the now line on its pixel.
    if (m_complete && m_layout && placeMarkers())
        Q_EMIT layoutChanged();
}

QVariant SegmentBarModel::endMarker() const
{
    return m_endMarker.isValid() ? QVariant(m_endMarker) : QVariant();
}

void SegmentBarModel::setEndMarker(const QVariant &value)
{
    const QDateTime marker = value.isValid() && !value.isNull() ? value.toDateTime() : QDateTime();
    if (marker == m_endMarker)
        return;
    m_endMarker = marker;
    Q_EMIT inputsChanged();
    if (m_complete && m_layout && placeMarkers())
        Q_EMIT layoutChanged();
}

void SegmentBarModel::classBegin()
{
    m_complete = false;
}

void SegmentBarModel::componentComplete()
{
    m_complete = true;
    relayout();
}

void SegmentBarModel::relayout()
{
    if (!m_complete)
        return;
    QList<SegmentLayout::Entry> entries;
    QList<QVariantMap> maps;
    for (const QVariant &value : std::as_const(m_items)) {
        const QVariantMap item = value.toMap();
        const QDateTime start = item.value(u"start"_s).toDateTime();
        if (!start.isValid())
            continue;
        entries.append({ item.value(u"id"_s).toString(), start, item.value(u"duration"_s).toDouble() });
        maps.append(item);
    }
    SegmentLayout layout(entries, std::max(m_length, 0.0), m_gap);
    // A segment with no length draws nothing and gets no row: when the gaps alone fill the bar,
    // as on a day of thousands of events, a delegate each would cost a second for nothing to see.
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < layout.segments().size(); ++i)
        if (layout.segments()[i].length > 0)
            rows.append(i);
    // The same segments in the same order keep their delegates: a state that moved on or a
    // changed length updates the rows in place.
    const bool sameRows = m_layout && std::ranges::equal(m_rows, rows, [&](qsizetype a, qsizetype b) {
        return m_layout->segments()[a].id == layout.segments()[b].id;
    });
    if (sameRows) {
        m_layout = std::move(layout);
        m_maps = std::move(maps);
        m_rows = std::move(rows);
        placeMarkers();
        if (const int count = rowCount(); count > 0)
            Q_EMIT dataChanged(index(0), index(count - 1));
    } else {
        beginResetModel();
        m_layout = std::move(layout);
        m_maps = std::move(maps);
        m_rows = std::move(rows);
        placeMarkers();
        endResetModel();
    }
    Q_EMIT layoutChanged();
}

bool SegmentBarModel::placeMarkers()
{
    // The now line on whole pixels: between two rows it would be drawn blurred across both.
    const double nowPosition = m_now.isValid() ? std::round(m_layout->position(m_now)) : 0;
    double endMarkerPosition = 0;
    if (m_endMarker.isValid()) {
        const double total = m_layout->total();
        endMarkerPosition = std::min(std::max(m_layout->position(m_endMarker), 14.0), total - 14);
    }
    if (nowPosition == m_nowPosition && endMarkerPosition == m_endMarkerPosition)
        return false;
    m_nowPosition = nowPosition;
    m_endMarkerPosition = endMarkerPosition;
    return true;
}

int SegmentBarModel::indexAt(double distance) const
{
    // A segment without a row holds no distance but its own start, which the gaps keep apart
    // from every other segment's span.
    const qsizetype segment = m_layout ? m_layout->segmentAt(distance) : -1;
    return segment < 0 ? -1 : int(m_rows.indexOf(segment));
}

QString SegmentBarModel::idAt(int index) const
{
    if (!m_layout || index < 0 || index >= m_rows.size())
        return {};
    return m_layout->segments()[m_rows[index]].id;
}

int SegmentBarModel::indexOf(const QString &id) const
{
    if (!m_layout)
        return -1;
    const auto &segments = m_layout->segments();
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (segments[m_rows[row]].id == id)
            return int(row);
    return -1;
}

int SegmentBarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_layout ? 0 : int(m_rows.size());
}

QVariant SegmentBarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype at = m_rows[index.row()];
    const SegmentLayout::Segment &segment = m_layout->segments()[at];
    const QVariantMap &item = m_maps[at];
    switch (role) {
    case ItemIdRole:
        return segment.id;
    case ItemRole:
        return item;
    case OffsetRole:
        return segment.offset;
    case LengthRole:
        return segment.length;
    case StateRole:
        return item.value(u"state"_s).toString();
    default:
        return {};
    }
}

QHash<int, QByteArray> SegmentBarModel::roleNames() const
{
    return { { ItemIdRole, "itemId" }, { ItemRole, "item" }, { OffsetRole, "offset" }, { LengthRole, "length" },
        { StateRole, "timeState" } };
}

QString SegmentBarModel::stateName(ItemTimeState state)
{
    switch (state) {
    case ItemTimeState::Done:
        return u"done"_s;
    case ItemTimeState::Now:
        return u"now"_s;
    case ItemTimeState::Upcoming:
        return u"upcoming"_s;
    case ItemTimeState::Overdue:
        return u"overdue"_s;
    case ItemTimeState::Past:
        break;
    }
    return u"past"_s;
}

QVariantList SegmentBarModel::itemsOf(const QList<PlanItem> &items, const QDateTime &now, const QList<Goal> &goals,
    const QMap<QString, BlockPurpose> &purposes)
{
    const GoalMatch::Matcher matcher(goals, purposes);
    QVariantList maps;
    maps.reserve(items.size());
    for (const PlanItem &item : items) {
        QVariantMap map { { u"id"_s, item.id }, { u"title"_s, item.title },
            { u"category"_s, Json::rawValue(item.category) }, { u"start"_s, item.start },
            { u"duration"_s, item.duration }, { u"state"_s, stateName(timeState(item, now)) } };
        if (const qsizetype goal = matcher.indexOf(item); goal >= 0) {
            map.insert(u"goalTitle"_s, goals.at(goal).title);
            map.insert(u"goalPercent"_s, goals.at(goal).percent);
        }
        maps.append(map);
    }
    return maps;
}

#include "moc_SegmentBarModel.cpp"
