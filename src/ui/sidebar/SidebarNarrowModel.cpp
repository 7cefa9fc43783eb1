/*
 * Works out in one pass what the narrow sidebar shows, from the day's view, the document, the
 * current time and the lock flag. The results are built in locals and then put into three cached
 * groups, each with its own change signal. The two card actions go straight to the state and do
 * nothing while there is none.
 */
#include "SidebarNarrowModel.h"

#include "kit/SegmentBarModel.h"
#include "planner/DayProgress.h"
#include "sidebar/NarrowCard.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

SidebarNarrowModel::SidebarNarrowModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void SidebarNarrowModel::setLockActive(bool active)
{
    // Writing the same value again ends here, without a signal or another refresh.
    if (m_lockActive == active)
        return;
    m_lockActive = active;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void SidebarNarrowModel::checkInNow()
{
    if (state())
        state()->checkInNow();
}

void SidebarNarrowModel::toggleDone(const QString &id)
{
    if (state())
        state()->toggleDone(id);
}

void SidebarNarrowModel::recompute()
{
    // Indexed by the card's kind below, so the order must match NarrowCard::Kind and a new kind
    // needs its string here.
    static const QStringList kinds { u"checkIn"_s, u"running"_s, u"upcoming"_s, u"evening"_s, u"dayDone"_s };
    const StateView day = view();
    const bool needsCheckIn = state() && state()->needsCheckIn();
    const NarrowCard card = NarrowCard::make(day.nowPhase(), needsCheckIn, m_lockActive, now());

    Clock clock;
    clock.time = hhmm(now());
    // The abbreviated weekday, then day and month in the language's numeric order.
    const QDate today = calendar().date(now());
    const QLocale words = locale();
    // 5 March reads "5.3." in German and "3/5" in any other language.
    const QString dayMonth = words.language() == QLocale::German ? u"d.M."_s : u"M/d"_s;
    clock.date = words.toString(today, u"ddd "_s + dayMonth);
    // The full timestamp takes part in the comparison, so clockChanged can fire while the time
    // text stays the same.
    clock.now = now();

    View next;
    next.card = kinds.at(int(card.kind));
    // A card without an item keeps the id, title and category empty, as next starts fresh.
    if (card.item) {
        next.itemId = card.item->id;
        next.title = card.item->title;
        next.category = Json::rawValue(card.item->category);
    }
    if (card.kind == NarrowCard::Kind::DayDone) {
        // "Day done" only when the day had blocks and none is left open.
        const qsizetype open = DayProgress::overdueItems(day.timelineItems(), now()).size();
        next.title = day.timelineItems().isEmpty() ? L(u"sidebar.narrow.empty"_s)
            : open > 0                             ? L(u"sidebar.narrow.open"_s, { qlonglong(open) })
                                                   : L(u"sidebar.narrow.done"_s);
        // An empty day also has zero open blocks, so it is ruled out separately.
        next.allDone = !day.timelineItems().isEmpty() && open == 0;
    }
    next.jokers = card.jokers;
    next.overdue = day.overdueCount();
    if (const auto coming = day.nextItem()) {
        next.nextStart = hhmm(coming->start);
        next.nextCategory = Json::rawValue(coming->category);
    }
    next.segments = SegmentBarModel::itemsOf(day.timelineItems(), now(), document().goals, document().blockPurposes);
    // A sick day ends work earlier: the marker follows the settings in force today.
    if (day.isWorkday())
        next.endMarker = day.dateAtMinute(document().health.effective(document().settings).workEnd);
    // Every value is in place before any signal, so no binding sees half a change.
    const bool clockMoved = replace(m_clock, std::move(clock));
    const bool countdownMoved = replace(m_countdown, Countdown { card.progress, card.centre, card.smallCentre });
    const bool viewMoved = replace(m_view, std::move(next));
    if (clockMoved)
        Q_EMIT clockChanged();
    if (countdownMoved)
        Q_EMIT countdownChanged();
    if (viewMoved)
        Q_EMIT viewChanged();
}

#include "moc_SidebarNarrowModel.cpp"
