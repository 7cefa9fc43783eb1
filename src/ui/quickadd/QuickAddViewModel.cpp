/*
 * Keeps a card for the last line submitted and works its placement and text out again when the
 * plan, calendar, language, state or texts change. `submit` stores the id the state returns, and
 * `recompute` looks that id up in the current plan, so the card can move from one placement to
 * another without a new submit. A single-shot timer runs beside this: `submit` starts it,
 * `textEdited` stops it, and its timeout asks for the close.
 */
#include "QuickAddViewModel.h"

#include "kit/Texts.h"
#include "state/AppState.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

QuickAddViewModel::QuickAddViewModel(QObject *parent)
    : QObject(parent)
{
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(defaultCloseDelay);
    // A single-shot timer is already inactive when it times out, so `closePending` reads false by
    // the time its change is signalled.
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        Q_EMIT closePendingChanged();
        Q_EMIT closeRequested();
    });
}

void QuickAddViewModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    // Stored handles can be disconnected even after the old state was destroyed and `m_state`
    // became null.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_state = state;
    if (state) {
        // The card follows every replan: first the provisional task, then the estimated one.
        m_connections << connect(state, &AppState::planChanged, this, &QuickAddViewModel::recompute)
                      << connect(state, &AppState::calendarChanged, this, &QuickAddViewModel::recompute);
    }
    Q_EMIT stateChanged();
    recompute();
}

void QuickAddViewModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (texts)
        connect(texts, &Texts::languageChanged, this, &QuickAddViewModel::recompute);
    Q_EMIT textsChanged();
    recompute();
}

void QuickAddViewModel::setCloseDelay(int ms)
{
    if (m_closeTimer.interval() == ms)
        return;
    // On a running timer this starts the wait over, so a pending close comes a full `ms` from now.
    m_closeTimer.setInterval(ms);
    Q_EMIT closeDelayChanged();
}

QString QuickAddViewModel::placement() const
{
    switch (m_placement.kind) {
    case QuickAddPlacement::Kind::Planned:
        return u"planned"_s;
    case QuickAddPlacement::Kind::Tomorrow:
        return u"tomorrow"_s;
    case QuickAddPlacement::Kind::Saved:
        break;
    }
    return u"saved"_s;
}

bool QuickAddViewModel::submit(const QString &text)
{
    const QString line = Text::trimmedWhitespaceAndNewlines(text);
    if (!m_state)
        return false;
    // Without an id, the earlier card and any pending close stay as they were.
    const std::optional<QString> id = m_state->addQuickInput(line);
    if (!id)
        return false;
    m_addedID = *id;
    m_addedTitle = line;
    // A replan signalled during `addQuickInput` was resolved for the previous id, so the new one
    // is looked up here.
    recompute();
    // A new task with the same text as the card's still is a new card.
    Q_EMIT cardChanged();
    // A second submit during the wait restarts it: with 4000 ms, submits at 0 and 3000 close at
    // 7000.
    m_closeTimer.start();
    Q_EMIT closePendingChanged();
    return true;
}

void QuickAddViewModel::textEdited()
{
    if (!m_closeTimer.isActive())
        return;
    m_closeTimer.stop();
    Q_EMIT closePendingChanged();
}

void QuickAddViewModel::recompute()
{
    QuickAddPlacement placement;
    QString line;
    if (m_state && !m_addedID.isEmpty()) {
        placement = QuickAddPlacement::resolve(m_addedID, m_state->plan());
        const Calendar &calendar = m_state->calendar();
        const auto hhmm = [&calendar](const QDateTime &instant) -> QString {
            // Minute 545 gives 545 / 60 = 9 and 545 % 60 = 5, padded to "09:05".
            const int minute = calendar.minuteOfDay(instant);
            return u"%1:%2"_s.arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
        };
        const auto R = [this](const QString &key, const QVariantList &arguments = {}) {
            return m_texts ? m_texts->R(key, arguments) : key;
        };
        switch (placement.kind) {
        case QuickAddPlacement::Kind::Planned: {
            const QuickAddPlacement::Slot &first = placement.slots.first();
            line = R(u"quick.placed.today"_s, QVariantList { hhmm(first.start), hhmm(first.end) });
            // Only the first slot's times are shown. With three slots, that finished text becomes
            // the first argument of the longer one and 2 the second.
            if (placement.slots.size() > 1)
                line = R(u"quick.placed.more"_s, QVariantList { line, int(placement.slots.size() - 1) });
            break;
        }
        case QuickAddPlacement::Kind::Tomorrow:
            line = R(u"quick.placed.tomorrow"_s);
            break;
        case QuickAddPlacement::Kind::Saved:
            line = R(u"quick.placed.saved"_s);
            break;
        }
    }
    // A replan that leaves this task where it was signals nothing.
    if (placement == m_placement && line == m_line)
        return;
    m_placement = placement;
    m_line = line;
    Q_EMIT cardChanged();
}

#include "moc_QuickAddViewModel.cpp"
