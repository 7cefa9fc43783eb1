#pragma once

// Something the user works towards over weeks; finished blocks that match it count as steps.

#include "model/Enums.h"
#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct Goal
{
    QString id;
    QString title;
    ::Category category = ::Category::Focus;
    QString why;
    std::optional<QString> payoff;
    std::optional<QDateTime> deadline;
    // Search words; a finished block whose title contains one of them is a step.
    QStringList patterns;
    // 0 to 100 as the user set it; 100 means reached.
    int percent = 0;
    // Steps banked from finished days; today's steps are not in it.
    qint64 steps = 0;
    // The day from which the goal counts; set by the next banking while absent.
    std::optional<QDateTime> start;

    // The patterns trimmed, with blank ones dropped; order and repeats stay.
    QStringList cleanPatterns() const;
    // The goal as the editor saves it: texts trimmed, a blank payoff dropped, and the patterns
    // taken from the comma-separated text the user typed.
    Goal cleaned(const QString &patternsText) const;

    // Reading clamps the two numbers into their ranges.
    static Goal fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const Goal &, const Goal &) = default;
    friend size_t qHash(const Goal &g, size_t seed = 0)
    {
        return RecordHash::combine(
            seed, g.id, g.title, g.category, g.why, g.payoff, g.deadline, g.patterns, g.percent, g.steps, g.start);
    }
};
