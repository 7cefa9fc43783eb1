#pragma once

// The segment bar's geometry for the views: one row per item with its offset and length along
// the bar, the position of the now line and of the end marker. Computed once per change.
//
// Items are maps with at least "id", "start" (a date), "duration" (seconds) and "state" (the
// item's time state: "done", "now", "upcoming", "overdue" or "past"); the whole map comes back
// in the role `item`.
//
// Roles: itemId (text), item (map), offset and length (points along the bar), timeState (text).
// Only segments with some length have a row; indexes count rows.

#include "layout/SegmentLayout.h"
#include "model/BlockPurpose.h"
#include "model/Goal.h"
#include "model/PlanItem.h"
#include "planner/ItemTimeState.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <optional>

class SegmentBarModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY inputsChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    // A date, or undefined (the default) for no marker.
    Q_PROPERTY(QVariant endMarker READ endMarker WRITE setEndMarker NOTIFY inputsChanged)
    Q_PROPERTY(double nowPosition READ nowPosition NOTIFY layoutChanged)
    // Kept 14 points inside either end, so its label never leaves the bar.
    Q_PROPERTY(double endMarkerPosition READ endMarkerPosition NOTIFY layoutChanged)
    // The items on the bar, whether their segments have a row or not.
    Q_PROPERTY(int count READ count NOTIFY layoutChanged)

public:
    enum Role { ItemIdRole = Qt::UserRole + 1, ItemRole, OffsetRole, LengthRole, StateRole };

    explicit SegmentBarModel(QObject *parent = nullptr);

    // The bar's maps of a day's items, each with its time state at `now`, and the title and
    // percent of the goal it counts for ("goalTitle", "goalPercent") where it counts for one.
    static QVariantList itemsOf(const QList<PlanItem> &items, const QDateTime &now, const QList<Goal> &goals = {},
        const QMap<QString, BlockPurpose> &purposes = {});
    // "done", "now", "upcoming", "overdue" or "past", as the views name the states.
    static QString stateName(ItemTimeState state);

    QVariantList items() const { return m_items; }
    void setItems(const QVariantList &items);
    double length() const { return m_length; }
    void setLength(double length);
    double gap() const { return m_gap; }
    void setGap(double gap);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    QVariant endMarker() const;
    void setEndMarker(const QVariant &marker);

    double nowPosition() const { return m_nowPosition; }
    double endMarkerPosition() const { return m_endMarkerPosition; }
    int count() const { return m_layout ? int(m_layout->segments().size()) : 0; }

    // The row of the first segment whose span holds the distance, ends included; -1 for none.
    Q_INVOKABLE int indexAt(double distance) const;
    Q_INVOKABLE QString idAt(int index) const;
    Q_INVOKABLE int indexOf(const QString &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void itemsChanged();
    void inputsChanged();
    void layoutChanged();

private:
    void relayout();
    // Whether a marker moved.
    bool placeMarkers();

    QVariantList m_items;
    QList<QVariantMap> m_maps;
    double m_length = 0;
    double m_gap = 3;
    QDateTime m_now;
    QDateTime m_endMarker;
    bool m_complete = true;
    std::optional<SegmentLayout> m_layout;
    // The layout's segments that have a row, by index.
    QList<qsizetype> m_rows;
    double m_nowPosition = 0;
    double m_endMarkerPosition = 0;
};
