/*
 * Settles on the first outcome passed to `decide`, be it from the timer or from outside.
 */
#include "LLMRace.h"

LLMRace::LLMRace(std::chrono::milliseconds timeout)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
        [this] { decide(LLMResult::failure(LLMError::network(URLLoadingCode::timedOut))); });
    m_timer.start(timeout);
}

void LLMRace::decide(LLMResult result)
{
    if (m_result)
        return;
    // Stored before the stop, whose callbacks run at once: a nested `decide` then returns at the
    // check above.
    m_result = std::move(result);
    m_timer.stop();
    m_requestStop.request_stop();
    Q_EMIT decided();
}

#include "moc_LLMRace.cpp"
