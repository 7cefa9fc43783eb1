#include "ReplanNoteWatch.h"

#include <algorithm>

ReplanNoteWatch::ReplanNoteWatch(QObject *parent)
    : QObject(parent)
{
    // A monotonic wait: a change of the wall clock after the note neither shortens nor stretches it.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplanNoteWatch::hide);
}

qint64 ReplanNoteWatch::msLeft(const QDateTime &at, const QDateTime &now)
{
    if (!at.isValid() || !now.isValid())
        return 0;
    return std::clamp(shownMs - at.msecsTo(now), qint64(0), shownMs);
}

void ReplanNoteWatch::update(const AppState::OptionalNote &note, const QString &text, const QDateTime &now)
{
    const QDateTime at = note ? note->at : QDateTime();
    if (at != m_noteAt) {
        // A new note restarts the wait; the one of an older note no longer counts.
        m_noteAt = at;
        m_timer.stop();
        if (const qint64 left = msLeft(at, now); left > 0)
            m_timer.start(int(left));
        else if (at.isValid())
            m_hiddenAt = at;
    } else if (at.isValid() && at != m_hiddenAt && msLeft(at, now) == 0) {
        // The surface's clock is past the six seconds before the timer ran out: a wake from
        // sleep, or a clock that is not the wall clock.
        m_timer.stop();
        m_hiddenAt = at;
    }
    apply(at.isValid() && at != m_hiddenAt, note ? text : QString());
}

void ReplanNoteWatch::hide()
{
    m_hiddenAt = m_noteAt;
    apply(false, m_text);
}

void ReplanNoteWatch::apply(bool shown, const QString &text)
{
    if (shown == m_shown && text == m_text)
        return;
    m_shown = shown;
    m_text = text;
    Q_EMIT changed();
}

#include "moc_ReplanNoteWatch.cpp"
