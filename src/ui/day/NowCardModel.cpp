/*
 * Picks one card for the present moment and fills all it shows in a single recompute. The phase
 * comes from the day, the lock may override it, and one branch of the switch then writes a fresh
 * card and countdown. The two are stored and signalled apart, so a moving ring does not disturb
 * bindings on the card's texts. The commands act on the item id and flags of the stored card, so
 * they reach the item on show instead of looking one up again.
 */
#include "NowCardModel.h"

#include "dayview/DayCountdown.h"
#include "model/MeetingLink.h"
#include "planner/DayProgress.h"
#include "state/AppState.h"
#include "support/Json.h"
#include "views/ItemLines.h"

using namespace Qt::StringLiterals;

NowCardModel::NowCardModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void NowCardModel::setSize(const QString &size)
{
    if (m_size == size)
        return;
    m_size = size;
    Q_EMIT inputChanged();
    // The size changes content, not just layout: a running item gets its next line in the sidebar
    // only.
    scheduleRefresh();
}

void NowCardModel::setLockActive(bool active)
{
    if (m_lockActive == active)
        return;
    m_lockActive = active;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void NowCardModel::setJokersRemaining(int remaining)
{
    if (m_jokersRemaining == remaining)
        return;
    m_jokersRemaining = remaining;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void NowCardModel::setJokersTotal(int total)
{
    if (m_jokersTotal == total)
        return;
    m_jokersTotal = total;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

// The duration counts seconds, so 5400 from a start at 9:00 gives an end at 10:30.
QString NowCardModel::span(const PlanItem &item) const
{
    return hhmm(item.start) + u'\u2013' + hhmm(item.start.addMSecs(qRound64(item.duration * 1000)));
}

// Both eyebrow parts go by this one test, so together they always make up the whole eyebrow. "Now
// 09:00–09:30" splits into "Now " and the range; if the range stands elsewhere, the lead holds
// everything and the span is empty.
bool NowCardModel::spanEnds() const
{
    return !m_card.eyebrowSpan.isEmpty() && m_card.eyebrow.endsWith(m_card.eyebrowSpan);
}

QString NowCardModel::eyebrowLead() const
{
    // A language that does not end the eyebrow with the span keeps the whole text in one part.
    return spanEnds() ? m_card.eyebrow.chopped(m_card.eyebrowSpan.size()) : m_card.eyebrow;
}

QString NowCardModel::eyebrowSpan() const
{
    return spanEnds() ? m_card.eyebrowSpan : QString();
}

// The answer depends on the clock, so the link can come or go while the item stays the same, and
// that counts as a change of the card.
QString NowCardModel::joinable(const PlanItem &item) const
{
    const auto link = MeetingLink::joinable(item, now());
    return link ? link->toString() : QString();
}

void NowCardModel::recompute()
{
    const StateView day = view();
    NowPhase phase = day.nowPhase();
    // While the end-of-work lock is active only a running item keeps its own card.
    if (m_lockActive && phase.kind != NowPhase::Kind::Running)
        phase = { NowPhase::Kind::Evening, std::nullopt };

    Card card;
    Countdown countdown;
    card.showJokers = m_lockActive;
    // The joker texts are filled even without the lock; showJokers alone says whether they apply.
    card.jokersText = L(u"now.jokers.left"_s, { m_jokersRemaining, m_jokersTotal });
    card.jokerButtonText = m_jokersRemaining < 1 ? L(u"now.jokers.emergency"_s) : L(u"now.jokers.use"_s);
    const bool sidebar = m_size == u"sidebar"_s;

    // The running, upcoming and pause branches read phase.item unchecked, so those kinds must come
    // with an item. The evening branch does not touch it, which is why the lock can set it to
    // none. Whatever a branch leaves out keeps the struct's default, such as plain being true.
    switch (phase.kind) {
    case NowPhase::Kind::Running: {
        const PlanItem &item = *phase.item;
        card.kind = u"running"_s;
        card.plain = false;
        card.tone = Json::rawValue(item.category);
        card.itemId = item.id;
        card.eyebrowSpan = span(item);
        card.eyebrow = L(u"now.eyebrow"_s, { card.eyebrowSpan });
        card.title = item.title;
        countdown.progress = DayCountdown::elapsedShare(item, now());
        countdown.ringValue = QString::number(ItemLines::minutesLeft(item, now()));
        countdown.ringUnit = L(u"now.minutesLeft"_s);
        card.joinLink = joinable(item);
        // Fixed events, must-do items and items no longer open stay where they are. Only this
        // branch sets the flag, so an upcoming item cannot be moved from the card.
        card.canTomorrow = !item.isFixed && !item.isMustDo && item.status == ItemStatus::Open;
        if (const auto next = day.nextItem(); sidebar && next)
            card.nextLine = L(u"now.next"_s, { next->title, hhmm(next->start) });
        break;
    }
    case NowPhase::Kind::Upcoming: {
        const PlanItem &item = *phase.item;
        card.kind = u"upcoming"_s;
        card.plain = false;
        card.tone = Json::rawValue(item.category);
        card.itemId = item.id;
        card.eyebrowSpan = span(item);
        card.eyebrow = L(u"now.next.eyebrow"_s, { card.eyebrowSpan });
        card.title = item.title;
        const int minutes = DayCountdown::minutesUntil(item.start, now());
        // 59 minutes show as a plain number; from 60 on the value goes to the hours format, which
        // takes seconds, so 60 is passed as 3600.
        if (minutes <= 59) {
            countdown.ringValue = QString::number(minutes);
            countdown.ringUnit = L(u"now.until.min"_s);
        } else {
            countdown.ringValue = DayFormat::hoursAndMinutes(minutes * 60.0);
            countdown.ringUnit = L(u"now.until.hours"_s);
        }
        card.joinLink = joinable(item);
        // The first of the two is taken to be the item already on the card, so the line names the
        // second and stays empty when there is none.
        if (const QList<PlanItem> next = day.upcoming(2); next.size() == 2)
            card.nextLine = L(u"now.next"_s, { next.at(1).title, hhmm(next.at(1).start) });
        break;
    }
    case NowPhase::Kind::ShortBreak: {
        const PlanItem &item = *phase.item;
        card.kind = u"shortBreak"_s;
        card.tone = u"pause"_s;
        card.itemId = item.id;
        card.eyebrow = L(u"now.eyebrow.plain"_s);
        card.title = L(u"now.pause.title"_s);
        card.sub = L(u"now.pause.sub"_s, { hhmm(item.start), item.title });
        // The pause card stays plain but still carries the item's id and link, so a meeting can be
        // joined from it.
        card.joinLink = joinable(item);
        break;
    }
    case NowPhase::Kind::Evening: {
        card.kind = u"evening"_s;
        card.tone = u"accent"_s;
        card.eyebrow = L(u"now.evening.eyebrow"_s);
        card.title = L(u"now.evening.title"_s);
        card.symbol = u"moon.stars.fill"_s;
        // Without a next item the line gives the default wake time, turned from a minute of the
        // day into a clock time.
        if (const auto next = day.nextItem())
            card.sub = L(u"now.next"_s, { next->title, hhmm(next->start) });
        else
            card.sub = L(u"now.evening.sub"_s, { hhmm(day.dateAtMinute(document().settings.wakeDefault)) });
        break;
    }
    case NowPhase::Kind::DayDone: {
        // Nothing more is planned; the day is only done when nothing of it is left open.
        card.kind = u"dayDone"_s;
        card.eyebrow = L(u"now.eyebrow.plain"_s);
        const qsizetype open = DayProgress::overdueItems(day.timelineItems(), now()).size();
        // An empty timeline has no overdue items either, so it has to be caught first or it would
        // read as all done.
        if (day.timelineItems().isEmpty()) {
            card.tone = u"accent"_s;
            card.title = L(u"now.nothingPlanned"_s);
        } else if (open > 0) {
            card.tone = u"accent"_s;
            card.title = L(u"now.nothingMore"_s);
            card.sub = open == 1 ? L(u"now.openLeft.one"_s) : L(u"now.openLeft.many"_s, { qlonglong(open) });
        } else {
            card.tone = u"ok"_s;
            card.title = L(u"now.allDone"_s);
            card.symbol = u"checkmark"_s;
        }
        break;
    }
    }

    // Every value is in place before any signal, so no binding sees half a change.
    const bool cardMoved = replace(m_card, std::move(card));
    if (replace(m_countdown, std::move(countdown)))
        Q_EMIT countdownChanged();
    if (cardMoved)
        Q_EMIT cardChanged();
}

void NowCardModel::done()
{
    // Upcoming and pause cards hold an item id too, so the id alone is not enough to let the
    // toggle through.
    if (state() && !m_card.itemId.isEmpty() && m_card.kind == u"running"_s)
        state()->toggleDone(m_card.itemId);
}

void NowCardModel::tomorrow()
{
    // canTomorrow is set together with the item id, so the id needs no check of its own.
    if (state() && m_card.canTomorrow)
        state()->moveToTomorrow(m_card.itemId);
}

void NowCardModel::reopenFeierabend()
{
    Q_EMIT feierabendRequested();
}

#include "moc_NowCardModel.cpp"
