/*
 * Turns the day's items into geometry values and rows for the timeline view. Each recompute takes
 * the geometry from a cache or builds it, publishes the values and the now line, then writes the
 * hour rows, the block rows and the overflow badges. Rows whose sources are unchanged are reused,
 * so a tick of the clock mostly flips a few flags. Block rows reach their list in portions through
 * a zero-interval timer, while two more timers run the glow and the motion that follow a new
 * replan note.
 */
#include "DayTimelineModel.h"

#include "planner/DayConflicts.h"
#include "state/AppState.h"
#include "support/Json.h"
#include "views/ItemLines.h"
#include "weekly/GoalMatch.h"
#include "weekly/GoalText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A glow belongs to a replan the user has just seen happen, not to one found later.
constexpr qint64 glowFreshMs = 2000;
// Counted from the recompute that finds the note: the glow lights after 450 ms and goes out 900 ms
// later, at about 1350 ms.
constexpr int glowDelayMs = 450;
constexpr int glowHoldMs = 900;
// Long enough for the last block's delayed move to finish.
constexpr int motionMs = 1200;

} // namespace

DayTimelineModel::DayTimelineModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_hours(new RowModel({ "lineY", "text", "hidden" }, this))
    , m_blocks(new RowModel({ "index", "title", "category", "blockX", "blockY", "blockWidth", "blockHeight",
                                "columnCount", "done", "running", "conflict", "fixed", "mustDo", "detail", "trailing",
                                "linkedInPath", "pillLarge", "tooltip", "glow", "doneLabel", "tomorrowLabel" },
          this))
    , m_overflows(new RowModel({ "blockX", "blockY", "blockWidth", "blockHeight", "text", "label" }, this))
{
    // One timer serves both phases. The first timeout moves the pending set into the lit one and
    // starts the hold; the exchange leaves the pending set empty, so the second timeout takes the
    // other branch and puts the glow out.
    m_glowTimer.setSingleShot(true);
    connect(&m_glowTimer, &QTimer::timeout, this, [this] {
        if (!m_pendingGlow.isEmpty()) {
            setGlowing(std::exchange(m_pendingGlow, {}));
            m_glowTimer.start(glowHoldMs);
        } else {
            setGlowing({});
        }
    });
    m_feedTimer.setSingleShot(true);
    // Zero fires once the event loop has dealt with what is waiting, so input and drawing get
    // their turn between two portions.
    m_feedTimer.setInterval(0);
    connect(&m_feedTimer, &QTimer::timeout, this, &DayTimelineModel::feedBlockRows);
    m_motionTimer.setSingleShot(true);
    connect(&m_motionTimer, &QTimer::timeout, this, [this] {
        m_motionArmed = false;
        Q_EMIT motionChanged();
    });
}

void DayTimelineModel::setViewportHeight(double height)
{
    // qFuzzyCompare is relative and useless against zero, which is the initial height; adding 1 to
    // both sides makes it work there.
    if (qFuzzyCompare(m_viewportHeight + 1, height + 1))
        return;
    m_viewportHeight = height;
    Q_EMIT sizeChanged();
    scheduleRefresh();
}

void DayTimelineModel::setContentWidth(double width)
{
    if (qFuzzyCompare(m_contentWidth + 1, width + 1))
        return;
    m_contentWidth = width;
    Q_EMIT sizeChanged();
    scheduleRefresh();
}

// The order matters: setHourRows reads m_nowLine, and both row writers rely on m_textContext being
// current, so these are settled first.
void DayTimelineModel::recompute()
{
    const StateView day = view();
    const StoredState &doc = document();
    const QList<PlanItem> items = day.timelineItems();
    const KeptGeometry &kept = geometryFor({ items, day.dateAtMinute(day.wakeMinute()),
        day.dateAtMinute(day.sleepMinute()), m_viewportHeight, calendar(), m_metrics });
    const DayTimelineGeometry &geometry = kept.geometry;
    const TimelineLayout &layout = geometry.layout();

    Geometry g;
    g.contentHeight = geometry.contentHeight();
    g.hourHeight = geometry.hourHeight();
    g.empty = items.isEmpty();
    g.mascotPose = Json::rawValue(day.mascotPose());
    const QDateTime workStart = day.dateAtMinute(doc.settings.workStart);
    const QDateTime workEnd = day.dateAtMinute(doc.health.effective(doc.settings).workEnd);
    if (day.isWorkday()) {
        g.workBandVisible = true;
        g.workBandY = geometry.y(workStart);
        // A work end before the work start gives a band of no height instead of a negative one.
        g.workBandHeight = std::max(0.0, layout.y(workEnd) - layout.y(workStart));
        g.workEndVisible = geometry.contains(workEnd);
        g.workEndY = geometry.y(workEnd);
        g.workEndLabel = L(u"day.feierabend.label"_s, { hhmm(workEnd) });
    }
    // On whole pixels: a line between two rows is drawn blurred across both, and one that moves
    // by a fraction of a pixel at each tick of the clock repaints its strip of the window for a
    // change no one sees.
    NowLine line { geometry.contains(now()), std::round(geometry.y(now())), hhmm(now()) };

    // A new replan note: the blocks move to their new places, and those whose conflict the
    // replan resolved light up once.
    const AppState::OptionalNote note = state() ? state()->replanNote() : AppState::OptionalNote {};
    const QDateTime noteAt = note ? note->at : QDateTime();
    // With no note the time is invalid, so a note that goes away also counts as a change but
    // starts neither motion nor glow. m_noteSeen is still false on the first pass, which keeps a
    // note that was already there from arming the motion.
    if (noteAt != m_noteAt) {
        m_noteAt = noteAt;
        if (m_noteSeen && noteAt.isValid()) {
            m_motionArmed = true;
            m_motionTimer.start(motionMs);
            // Sent before the new geometry and rows, so the views already know that they should
            // animate when the positions change.
            Q_EMIT motionChanged();
        }
        if (note)
            startGlow(note->at, note->report.resolvedIDs);
    }
    m_noteSeen = true;

    // Both values are stored before either signal goes out, so a handler that reads the other one
    // gets its new state.
    const bool geometryMoved = replace(m_g, std::move(g));
    if (replace(m_nowLine, std::move(line)))
        Q_EMIT nowChanged();
    if (geometryMoved)
        Q_EMIT geometryChanged();

    TextContext context { calendar(), doc.goals, language(), locale() };
    // The reuse tests below compare positions and items but not language, locale, calendar or
    // goals. Dropping the kept rows is what makes their texts follow such a change; it also leaves
    // m_departed empty for this pass.
    if (!(context == m_textContext)) {
        m_textContext = std::move(context);
        m_hourRows.clear();
        m_blockRows.clear();
    }
    setHourRows(kept);
    setBlockRows(items, geometry);
}

const DayTimelineModel::KeptGeometry &DayTimelineModel::geometryFor(GeometrySource source)
{
    if (!m_geometry || !(m_geometry->source == source)) {
        DayTimelineGeometry geometry(
            source.items, source.wake, source.sleep, source.viewportHeight, source.calendar, source.metrics);
        // Taken before the geometry is moved into the cache on the next line. The reference
        // returned below stays good until a different source replaces the cache.
        QList<QDateTime> hours = geometry.layout().hours();
        m_geometry.emplace(KeptGeometry { std::move(source), std::move(geometry), std::move(hours) });
    }
    return *m_geometry;
}

void DayTimelineModel::setHourRows(const KeptGeometry &computed)
{
    const DayTimelineGeometry &geometry = computed.geometry;
    const TimelineLayout &layout = geometry.layout();
    const QList<QDateTime> &hours = computed.hours;
    const double nowY = layout.y(now());
    QList<HourRow> next;
    next.reserve(hours.size());
    QList<QVariantHash> rows;
    rows.reserve(hours.size());
    for (qsizetype i = 0; i < hours.size(); ++i) {
        const QDateTime &hour = hours.at(i);
        // An hour label gives way when its line is at most 14 from the now line: with the now line
        // at 100, a line at 114 is hidden and one at 115 shows. Without a visible now line none is
        // hidden.
        HourRow row { hour.toMSecsSinceEpoch(), geometry.y(hour),
            m_nowLine.visible && std::abs(layout.y(hour) - nowY) <= 14, {} };
        // Compared by position, not looked up by key: if the first hour changes, the shifted rows
        // fail the key test and are written again.
        const HourRow *kept = i < m_hourRows.size() ? &m_hourRows.at(i) : nullptr;
        if (kept && kept->key == row.key && kept->lineY == row.lineY && kept->hidden == row.hidden)
            row.row = kept->row;
        else
            row.row = { { u"key"_s, row.key }, { u"lineY"_s, row.lineY }, { u"text"_s, hhmm(hour) },
                { u"hidden"_s, row.hidden } };
        rows.append(row.row);
        next.append(std::move(row));
    }
    m_hourRows = std::move(next);
    m_hours->setRows(rows);
}

namespace {

// Leaves a row that already shows the value shared with the one the list holds.
void put(QVariantHash &row, const QString &role, bool value)
{
    // constFind does not detach the hash, whereas an insert would copy a shared row even for an
    // equal value.
    const auto it = row.constFind(role);
    if (it == row.cend() || it->toBool() != value)
        row.insert(role, value);
}

} // namespace

void DayTimelineModel::setBlockRows(const QList<PlanItem> &items, const DayTimelineGeometry &geometry)
{
    const StoredState &doc = document();
    const QSet<QString> conflicts = DayConflicts::conflictingIDs(items, now());
    const UiTexts texts = uiTexts();
    // The index found here is later used on m_textContext.goals, which recompute has just made
    // equal to doc.goals.
    const GoalMatch::Matcher goals(doc.goals, doc.blockPurposes);
    QHash<QString, BlockRow> next;
    next.reserve(items.size());
    QList<QVariantHash> rows;
    rows.reserve(items.size());
    QList<DayTimelineGeometry::Block> blocks;
    blocks.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PlanItem &item = items.at(i);
        BlockRow row {
            { item, geometry.block(item, m_contentWidth), int(i), goals.indexOf(item), m_glowing.contains(item.id) }, {}
        };
        // Blocks without room are collected too, because the overflow badges are worked out from
        // the whole list.
        blocks.append(row.source.block);
        // A block without room in its crowd draws nothing, so it gets no row: on a day of
        // thousands of overlapping events a delegate for each would cost seconds of building and
        // drawing for nothing to see. The overflow badge counts it, and the item stays in the day.
        if (!row.source.block.hidden && row.source.block.width > 0) {
            // The duration is in seconds: 1500 becomes 1,500,000 ms, or 25 minutes.
            const QDateTime end = item.start.addMSecs(qRound64(item.duration * 1000));
            const auto kept = m_blockRows.constFind(item.id);
            // An item that was not drawn is kept with an empty row. That row cannot be reused by
            // mistake, since equal sources have equal blocks and such an item does not get this
            // far.
            row.row = kept != m_blockRows.cend() && kept->source == row.source ? kept->row
                                                                               : blockRow(row.source, end, texts);
            // The end is exclusive: at 09:30 sharp an item from 09:00 to 09:30 has stopped running
            // and one starting at 09:30 has begun. Set after the reuse, because the kept row may
            // carry the flags of an earlier tick.
            put(row.row, u"running"_s, item.start <= now() && now() < end);
            put(row.row, u"conflict"_s, conflicts.contains(item.id));
            rows.append(row.row);
        }
        next.emplace(item.id, std::move(row));
    }
    // Must run while m_blockRows still holds the previous pass. The set is rebuilt each time, so a
    // departed item can be looked up only until the next pass.
    m_departed.clear();
    for (auto kept = m_blockRows.cbegin(); kept != m_blockRows.cend(); ++kept) {
        if (!next.contains(kept.key()))
            m_departed.insert(kept.key(), geometry.block(kept->source.item, m_contentWidth));
    }
    m_blockRows = std::move(next);
    m_wantedRows = std::move(rows);
    // Called directly, so the first portion appears in this pass and only the rest waits for the
    // timer.
    feedBlockRows();

    QList<QVariantHash> overflowRows;
    for (const DayTimelineGeometry::Overflow &badge : geometry.overflows(blocks, m_contentWidth))
        overflowRows.append({ { u"key"_s, badge.id }, { u"blockX"_s, badge.x }, { u"blockY"_s, badge.y },
            { u"blockWidth"_s, badge.width }, { u"blockHeight"_s, badge.height },
            { u"text"_s, L(u"timeline.more"_s, { badge.count }) },
            { u"label"_s, L(u"timeline.more.label"_s, { badge.count }) } });
    m_overflows->setRows(overflowRows);
}

void DayTimelineModel::feedBlockRows()
{
    // The rows the list holds stay, and new ones are added up to the limit. Where the rows that
    // stay changed their order, the list is replaced and every view is built anew: then every
    // row counts as new.
    QSet<QString> wanted;
    wanted.reserve(m_wantedRows.size());
    for (const QVariantHash &row : std::as_const(m_wantedRows))
        wanted.insert(row.value(u"key"_s).toString());
    QSet<QString> holding;
    QStringList staying;
    for (const QString &key : m_blocks->keys()) {
        if (wanted.contains(key)) {
            holding.insert(key);
            staying.append(key);
        }
    }
    qsizetype next = 0;
    // Checks that the staying keys occur in the same order among the wanted rows. A, B, C against
    // A, X, B, C matches all three, so only X is new. Against B, A, C only A matches, so the order
    // has changed.
    for (const QVariantHash &row : std::as_const(m_wantedRows)) {
        if (next < staying.size() && row.value(u"key"_s).toString() == staying.at(next))
            ++next;
    }
    if (next != staying.size())
        holding.clear();
    QList<QVariantHash> rows;
    rows.reserve(m_wantedRows.size());
    qsizetype added = 0;
    for (const QVariantHash &row : std::as_const(m_wantedRows)) {
        if (!holding.contains(row.value(u"key"_s).toString())) {
            // Skips instead of stopping, because rows further down that the list already holds
            // must be passed on or they would vanish. With 30 new rows the list grows to 12, 24
            // and then 30.
            if (added == blocksPerTurn)
                continue;
            ++added;
        }
        rows.append(row);
    }
    m_blocks->setRows(rows);
    // Each portion counts the rows of the earlier ones as held, so the rounds come to an end.
    // Stopping also cancels a turn still pending for an older set of rows.
    if (rows.size() < m_wantedRows.size())
        m_feedTimer.start();
    else
        m_feedTimer.stop();
}

// A block's row without what the time decides ("running", "conflict").
QVariantHash DayTimelineModel::blockRow(const BlockSource &source, const QDateTime &end, const UiTexts &texts) const
{
    const PlanItem &item = source.item;
    const DayTimelineGeometry::Block &block = source.block;
    const bool done = item.status == ItemStatus::Done;
    const bool pill = item.action && item.action->kind == ItemAction::Kind::LinkedInList;
    // The button needs a block at least 36 high that has its crowd to itself, and an open item
    // that is neither fixed nor a must-do. The pill takes precedence, as both use the same
    // trailing place.
    const bool tomorrow = !pill && block.height >= 36 && block.columnCount <= 1 && !item.isFixed && !item.isMustDo
        && item.status == ItemStatus::Open;
    const QList<Goal> &goals = m_textContext.goals;
    return {
        { u"key"_s, item.id },
        { u"index"_s, source.index },
        { u"title"_s, item.title },
        { u"category"_s, Json::rawValue(item.category) },
        { u"blockX"_s, block.x },
        { u"blockY"_s, block.y },
        { u"blockWidth"_s, block.width },
        { u"blockHeight"_s, block.height },
        { u"columnCount"_s, block.columnCount },
        { u"done"_s, done },
        { u"fixed"_s, item.isFixed },
        { u"mustDo"_s, item.isMustDo },
        { u"detail"_s,
            hhmm(item.start) + u'\u2013' + hhmm(end) + u" · "_s + ItemLines::detailLine(item, texts, calendar()) },
        { u"trailing"_s, pill ? u"pill"_s : (tomorrow ? u"tomorrow"_s : QString()) },
        { u"linkedInPath"_s, pill ? item.action->value : QString() },
        { u"pillLarge"_s, block.columnCount < 2 },
        { u"tooltip"_s, GoalText::help(source.goal < 0 ? nullptr : &goals.at(source.goal), texts) },
        { u"glow"_s, source.glow },
        { u"doneLabel"_s, L(done ? u"action.reopen"_s : u"action.doneLabel"_s, { item.title }) },
        { u"tomorrowLabel"_s, L(u"action.tomorrowLabel"_s, { item.title }) },
    };
}

void DayTimelineModel::startGlow(const QDateTime &noteAt, const QSet<QString> &resolved)
{
    // A note 1.5 s old still glows, one of 2 s does not. Returning here leaves a glow that is
    // already running undisturbed.
    if (resolved.isEmpty() || noteAt.msecsTo(wallNow()) >= glowFreshMs)
        return;
    m_pendingGlow = resolved;
    // Restarts the timer if a glow is lit; the old one then stays on until this delay ends and the
    // new set replaces it.
    m_glowTimer.start(glowDelayMs);
}

void DayTimelineModel::setGlowing(const QSet<QString> &ids)
{
    if (ids == m_glowing)
        return;
    m_glowing = ids;
    // The glow flag is part of each block's source, so the refresh rewrites only the rows where it
    // flipped.
    scheduleRefresh();
}

QVariantMap DayTimelineModel::departedPlace(const QString &id) const
{
    const auto departed = m_departed.constFind(id);
    if (departed == m_departed.cend())
        return {};
    return { { u"blockY"_s, departed->y }, { u"blockHeight"_s, departed->height } };
}

bool DayTimelineModel::holds(const QString &id) const
{
    // Asks the kept rows instead of the list, so an item whose row still waits for a later portion
    // counts as well.
    return m_blockRows.contains(id);
}

void DayTimelineModel::toggleDone(const QString &id)
{
    // Does nothing without a state. The row is not touched here; it changes when a recompute reads
    // the item again.
    if (state())
        state()->toggleDone(id);
}

void DayTimelineModel::moveToTomorrow(const QString &id)
{
    if (state())
        state()->moveToTomorrow(id);
}

#include "moc_DayTimelineModel.cpp"
