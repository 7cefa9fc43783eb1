#pragma once

// One coding-agent run that still runs long, as the screens show it: where it works, what its
// newest hand-off says about its goal and progress, and since when it runs.

#include "handoffs/AgentRun.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct LongRunSummary
{
    using Source = AgentSource;

    QString id;
    Source source = Source::ClaudeCode;
    QString project; // the project folder's name; may be empty
    std::optional<QString> goal;
    std::optional<int> progress; // percent
    std::optional<QDateTime> eta; // only when it lies ahead
    QDateTime since;

    friend bool operator==(const LongRunSummary &, const LongRunSummary &) = default;
};
