#pragma once

// Refines a quick input in the background: asks the language-model router for a reading of the
// line and turns the answer into a task; when no model answers usefully, the line itself as a
// 30-minute focus task. It never fails.

#include "model/OpenTask.h"
#include "support/Calendar.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class LLMClient;

class QuickInputEstimator
{
public:
    // `calendar` gives the user's calendar at the time of a request. The clock must outlive the
    // estimator.
    QuickInputEstimator(std::shared_ptr<LLMClient> client, const Clock &clock, std::function<Calendar()> calendar);

    // Nothing for a blank text, without a request; otherwise a task with a new identifier.
    QCoro::Task<std::optional<OpenTask>> estimate(QString text) const;

private:
    std::shared_ptr<LLMClient> m_client;
    const Clock &m_clock;
    std::function<Calendar()> m_calendar;
};
