/*
 * Lays timeline items out as list rows with a position, height and column. Setters store an input,
 * signal it and call relayout(), which rebuilds the layout, rows and hour lines together and
 * publishes the rows in one model reset. While QML is still setting properties relayout() does
 * nothing; componentComplete() then runs it once for all of them. data() and yAt() only read the
 * last result.
 */
#include "kit/TimelineModel.h"

#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

TimelineModel::TimelineModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void TimelineModel::setItems(const QVariantList &items)
{
    // Not compared with the old list, so each assignment lays out again.
    m_items = items;
    Q_EMIT itemsChanged();
    relayout();
}

void TimelineModel::setWindowStart(const QDateTime &start)
{
    if (start == m_start)
        return;
    m_start = start;
    Q_EMIT windowChanged();
    relayout();
}

void TimelineModel::setWindowEnd(const QDateTime &end)
{
    if (end == m_end)
        return;
    m_end = end;
    Q_EMIT windowChanged();
    relayout();
}

void TimelineModel::setHourHeight(double height)
{
    if (height == m_hourHeight)
        return;
    m_hourHeight = height;
    Q_EMIT windowChanged();
    relayout();
}

void TimelineModel::setMinSpan(double span)
{
    if (span == m_minSpan)
        return;
    m_minSpan = span;
    Q_EMIT windowChanged();
    relayout();
}

void TimelineModel::classBegin()
{
    // `m_complete` starts out true, so a model made in C++ lays out from its first setter on.
    m_complete = false;
}

void TimelineModel::componentComplete()
{
    m_complete = true;
    relayout();
}

double TimelineModel::contentHeight() const
{
    return m_layout ? m_layout->contentHeight() : 0;
}

double TimelineModel::yAt(const QDateTime &instant) const
{
    return m_layout && instant.isValid() ? m_layout->y(instant) : 0;
}

void TimelineModel::relayout()
{
    if (!m_complete)
        return;
    QList<TimelineLayout::Entry> entries;
    QList<Row> rows;
    entries.reserve(m_items.size());
    rows.reserve(m_items.size());
    for (const QVariant &value : std::as_const(m_items)) {
        const QVariantMap item = value.toMap();
        TimelineLayout::Entry entry { item.value(u"id"_s).toString(), item.value(u"start"_s).toDateTime(),
            item.value(u"duration"_s).toDouble() };
        // An item without a valid start gets no row, so `count` can be smaller than the number of
        // items. `rows` and `entries` are appended together because the loop below pairs them by
        // index.
        if (!entry.start.isValid())
            continue;
        rows.append({ entry.id, item, 0, 0, {}, false });
        entries.append(std::move(entry));
    }

    // Without a start the epoch stands in, and without an end the window has no length, so the
    // layout can be built with either unset.
    const QDateTime start = m_start.isValid() ? m_start : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    m_layout.emplace(entries, start, m_end.isValid() ? m_end : start, m_hourHeight, m_minSpan);
    const auto &columns = m_layout->columns();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TimelineLayout::Entry &entry = entries[i];
        const qint64 from = entry.start.toMSecsSinceEpoch();
        // The height covers at least one minute: 20 s is drawn as 60 000 ms. The clamp comes
        // before the cast to keep huge durations within qint64.
        const qint64 to = from + std::max<qint64>(qint64(std::clamp(entry.duration, 0.0, 1.0e9) * 1000), 60 * 1000);
        rows[i].top = m_layout->y(from);
        rows[i].height = m_layout->y(to) - rows[i].top;
        const auto column = columns.constFind(entry.id);
        rows[i].inWindow = column != columns.constEnd();
        if (rows[i].inWindow)
            rows[i].column = *column;
    }

    QVariantList hourLines;
    for (const QDateTime &hour : m_layout->hours())
        hourLines.append(QVariantMap { { u"time"_s, hour }, { u"y"_s, m_layout->y(hour) } });

    beginResetModel();
    m_rows = std::move(rows);
    m_hourLines = std::move(hourLines);
    endResetModel();
    // This is the class's own signal, not the base model's of the same name. It follows the reset
    // so that bindings on count and contentHeight read the new layout.
    Q_EMIT layoutChanged();
}

int TimelineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TimelineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case ItemIdRole:
        return row.id;
    case ItemRole:
        return row.item;
    case TopRole:
        return row.top;
    case HeightRole:
        return row.height;
    case ColumnRole:
        return row.column.index;
    case ColumnCountRole:
        return row.column.count;
    case InWindowRole:
        return row.inWindow;
    default:
        return {};
    }
}

QHash<int, QByteArray> TimelineModel::roleNames() const
{
    return { { ItemIdRole, "itemId" }, { ItemRole, "item" }, { TopRole, "blockTop" }, { HeightRole, "blockHeight" },
        { ColumnRole, "column" }, { ColumnCountRole, "columnCount" }, { InWindowRole, "inWindow" } };
}

#include "moc_TimelineModel.cpp"
