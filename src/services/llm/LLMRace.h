#pragma once

// The shared state of one time-limited request: the first outcome to arrive (the request's, the
// time-out's or the caller's stop) is kept, stops the request and the timer, and wakes the
// waiting caller; later outcomes change nothing. Owned jointly by the waiting caller and the
// running request, so whichever ends last releases it.

#include "llm/LLMResult.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>
#include <stop_token>

class LLMRace : public QObject
{
    Q_OBJECT

public:
    // Starts the timer; at its end the race is decided as `network(-1001)`.
    explicit LLMRace(std::chrono::milliseconds timeout);

    void decide(LLMResult result);
    const std::optional<LLMResult> &result() const { return m_result; }
    // Stopped once the race is decided.
    std::stop_token requestToken() const { return m_requestStop.get_token(); }

Q_SIGNALS:
    void decided();

private:
    QTimer m_timer;
    std::stop_source m_requestStop;
    std::optional<LLMResult> m_result;
};
