#pragma once

// The timeline layout for the views: items in, one row per item with its y, height and column
// out, plus the hour lines and the content height. The layout is computed once per change of
// its inputs, in C++, never per frame.
//
// Items are maps with at least "id" (text), "start" (a date) and "duration" (seconds); the whole
// map comes back in the role `item`, so a delegate can show what else it carries.
//
// Roles: itemId (text), item (map), blockTop and blockHeight (points, from the window start), column and
// columnCount (the item's column within its cluster of overlapping items), inWindow (false for
// an item entirely outside the window: column 0 of 1).

#include "layout/TimelineLayout.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <optional>

class TimelineModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QDateTime windowStart READ windowStart WRITE setWindowStart NOTIFY windowChanged)
    Q_PROPERTY(QDateTime windowEnd READ windowEnd WRITE setWindowEnd NOTIFY windowChanged)
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY windowChanged)
    Q_PROPERTY(double minSpan READ minSpan WRITE setMinSpan NOTIFY windowChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    // One map per hour line: "time" (a date) and "y".
    Q_PROPERTY(QVariantList hourLines READ hourLines NOTIFY layoutChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY layoutChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        ItemRole,
        TopRole,
        HeightRole,
        ColumnRole,
        ColumnCountRole,
        InWindowRole
    };

    explicit TimelineModel(QObject *parent = nullptr);

    QVariantList items() const { return m_items; }
    void setItems(const QVariantList &items);
    QDateTime windowStart() const { return m_start; }
    void setWindowStart(const QDateTime &start);
    QDateTime windowEnd() const { return m_end; }
    void setWindowEnd(const QDateTime &end);
    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double height);
    double minSpan() const { return m_minSpan; }
    void setMinSpan(double span);

    double contentHeight() const;
    QVariantList hourLines() const { return m_hourLines; }

    // The y of any moment (the now line, a drop position).
    Q_INVOKABLE double yAt(const QDateTime &instant) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void itemsChanged();
    void windowChanged();
    void layoutChanged();

private:
    struct Row
    {
        QString id;
        QVariantMap item;
        double top = 0;
        double height = 0;
        TimelineLayout::Column column;
        bool inWindow = false;
    };

    void relayout();

    QVariantList m_items;
    QDateTime m_start;
    QDateTime m_end;
    double m_hourHeight = 60;
    double m_minSpan = 0;
    bool m_complete = true;
    std::optional<TimelineLayout> m_layout;
    QList<Row> m_rows;
    QVariantList m_hourLines;
};
