#pragma once

// The view model of the day timeline: where the hours, the work band, the end of the work day,
// each item's block and the now line go, and what each block shows. The view sets the height it
// has (`viewportHeight`) and the width of its scroll content (`contentWidth`); the day is fitted
// into that height once per change.
//
// Lists:
// - `hours`: key (the hour's time in milliseconds), lineY, text ("09:00"), hidden (the now pill
//   covers it).
// - `blocks`: key (the item's identifier), index, title, category (raw value), blockX, blockY,
//   blockWidth, blockHeight, columnCount, done, running, conflict, fixed, mustDo, detail (the
//   times and the detail line), trailing ("pill", "tomorrow" or empty), linkedInPath, pillLarge,
//   tooltip (the goal the item counts towards), glow (lit by the replan glow), doneLabel and
//   tomorrowLabel (accessibility labels). Only blocks with room in their crowd have a row. Rows
//   that would make more new blocks than `blocksPerTurn` at once come over the next turns of the
//   event loop, so that building their views never holds the loop for long.
// - `overflows`: key (the first hidden item's identifier), blockX, blockY, blockWidth,
//   blockHeight, text ("+N") and label (for accessibility): the badge of a crowd's blocks that
//   have no room, in the crowd's last column.

#include "dayview/DayTimelineGeometry.h"
#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"
#include "model/Goal.h"
#include "model/PlanItem.h"

#include <QSet>
#include <QTimer>

#include <optional>

class DayTimelineModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY sizeChanged)
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY sizeChanged)
    Q_PROPERTY(double axisWidth READ axisWidth CONSTANT)

    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY geometryChanged)
    Q_PROPERTY(double hourHeight READ hourHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY geometryChanged)
    Q_PROPERTY(QString mascotPose READ mascotPose NOTIFY geometryChanged)
    Q_PROPERTY(bool workBandVisible READ workBandVisible NOTIFY geometryChanged)
    Q_PROPERTY(double workBandY READ workBandY NOTIFY geometryChanged)
    Q_PROPERTY(double workBandHeight READ workBandHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool workEndVisible READ workEndVisible NOTIFY geometryChanged)
    Q_PROPERTY(double workEndY READ workEndY NOTIFY geometryChanged)
    Q_PROPERTY(QString workEndLabel READ workEndLabel NOTIFY geometryChanged)
    // The now line moves with the clock, so it has a signal of its own.
    Q_PROPERTY(bool nowVisible READ nowVisible NOTIFY nowChanged)
    Q_PROPERTY(double nowY READ nowY NOTIFY nowChanged)
    Q_PROPERTY(QString nowText READ nowText NOTIFY nowChanged)
    Q_PROPERTY(RowModel *hours READ hours CONSTANT)
    Q_PROPERTY(RowModel *blocks READ blocks CONSTANT)
    Q_PROPERTY(RowModel *overflows READ overflows CONSTANT)
    // True for a moment after a new replan note: the blocks move to their new places.
    Q_PROPERTY(bool motionArmed READ motionArmed NOTIFY motionChanged)

public:
    // A block's view costs about a millisecond to build; one turn of the event loop builds no
    // more than this many.
    static constexpr qsizetype blocksPerTurn = 12;

    explicit DayTimelineModel(QObject *parent = nullptr);

    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    double axisWidth() const { return m_metrics.axisWidth; }

    double contentHeight() const { return m_g.contentHeight; }
    double hourHeight() const { return m_g.hourHeight; }
    bool empty() const { return m_g.empty; }
    QString mascotPose() const { return m_g.mascotPose; }
    bool workBandVisible() const { return m_g.workBandVisible; }
    double workBandY() const { return m_g.workBandY; }
    double workBandHeight() const { return m_g.workBandHeight; }
    bool workEndVisible() const { return m_g.workEndVisible; }
    double workEndY() const { return m_g.workEndY; }
    QString workEndLabel() const { return m_g.workEndLabel; }
    bool nowVisible() const { return m_nowLine.visible; }
    double nowY() const { return m_nowLine.y; }
    QString nowText() const { return m_nowLine.text; }
    RowModel *hours() const { return m_hours; }
    RowModel *blocks() const { return m_blocks; }
    RowModel *overflows() const { return m_overflows; }
    bool motionArmed() const { return m_motionArmed; }
    // The identifiers whose replan glow is lit.
    QSet<QString> glowing() const { return m_glowing; }

    // Whether the item is on the timeline, whether or not its block has room to be drawn.
    Q_INVOKABLE bool holds(const QString &id) const;
    // Where the block of an item that the last change took off the timeline stands on the grid
    // as it is now ("blockY", "blockHeight"); empty for any other item. Its copy fades there.
    Q_INVOKABLE QVariantMap departedPlace(const QString &id) const;
    Q_INVOKABLE void toggleDone(const QString &id);
    Q_INVOKABLE void moveToTomorrow(const QString &id);

Q_SIGNALS:
    void sizeChanged();
    void geometryChanged();
    void nowChanged();
    void motionChanged();

protected:
    void recompute() override;

private:
    struct Geometry
    {
        double contentHeight = 0;
        double hourHeight = 0;
        bool empty = true;
        QString mascotPose;
        bool workBandVisible = false;
        double workBandY = 0;
        double workBandHeight = 0;
        bool workEndVisible = false;
        double workEndY = 0;
        QString workEndLabel;
        friend bool operator==(const Geometry &, const Geometry &) = default;
    };
    struct NowLine
    {
        bool visible = false;
        double y = 0;
        QString text;
        friend bool operator==(const NowLine &, const NowLine &) = default;
    };

    // What a block's row is made of besides the time: at most ticks of the clock an item keeps
    // all of it, and its row, texts included, is taken again instead of written anew.
    struct BlockSource
    {
        PlanItem item;
        DayTimelineGeometry::Block block;
        int index = 0;
        qsizetype goal = -1;
        bool glow = false;
        friend bool operator==(const BlockSource &, const BlockSource &) = default;
    };
    struct BlockRow
    {
        BlockSource source;
        QVariantHash row;
    };
    // What the texts of every row depend on: when any of it changes, all rows are written anew.
    struct TextContext
    {
        Calendar calendar { QTimeZone::utc() };
        QList<Goal> goals;
        QString language;
        QLocale locale;
        friend bool operator==(const TextContext &, const TextContext &) = default;
    };
    // An hour line's row and what it was made of.
    struct HourRow
    {
        qint64 key = 0;
        double lineY = 0;
        bool hidden = false;
        QVariantHash row;
    };

    // The geometry and its hour lines with what they were computed from: the clock moves
    // neither, so most ticks take them again.
    struct GeometrySource
    {
        QList<PlanItem> items;
        QDateTime wake;
        QDateTime sleep;
        double viewportHeight = 0;
        Calendar calendar { QTimeZone::utc() };
        DayTimelineMetrics metrics;
        friend bool operator==(const GeometrySource &, const GeometrySource &) = default;
    };
    struct KeptGeometry
    {
        GeometrySource source;
        DayTimelineGeometry geometry;
        QList<QDateTime> hours;
    };

    const KeptGeometry &geometryFor(GeometrySource source);
    void setHourRows(const KeptGeometry &computed);
    void setBlockRows(const QList<PlanItem> &items, const DayTimelineGeometry &geometry);
    // Hands the rows of `m_wantedRows` to the list, the rows it does not hold yet at most
    // `blocksPerTurn` at a time; the rest follow on the next turn of the event loop.
    void feedBlockRows();
    QVariantHash blockRow(const BlockSource &source, const QDateTime &end, const UiTexts &texts) const;
    void startGlow(const QDateTime &noteAt, const QSet<QString> &resolved);
    void setGlowing(const QSet<QString> &ids);

    DayTimelineMetrics m_metrics;
    double m_viewportHeight = 0;
    double m_contentWidth = 0;
    Geometry m_g;
    NowLine m_nowLine;
    RowModel *m_hours;
    RowModel *m_blocks;
    RowModel *m_overflows;
    std::optional<KeptGeometry> m_geometry;
    QList<HourRow> m_hourRows;
    TextContext m_textContext;
    QHash<QString, BlockRow> m_blockRows;
    // The rows the block list is to hold once fed, in order.
    QList<QVariantHash> m_wantedRows;
    QTimer m_feedTimer;
    // The blocks of the items that the last change of rows took away, placed on the new grid.
    QHash<QString, DayTimelineGeometry::Block> m_departed;
    QSet<QString> m_glowing;
    QSet<QString> m_pendingGlow;
    QDateTime m_noteAt;
    bool m_noteSeen = false;
    bool m_motionArmed = false;
    QTimer m_glowTimer;
    QTimer m_motionTimer;
};
