#pragma once

// What a row of a long agent run says, on the Feierabend screen and on the resume card alike:
// the goal as its headline (else the project and the agent), how far it got and when it should
// be done, or else since when it runs, and its progress. One builder, so both places say the same.

#include "handoffs/LongRunSummary.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

struct LongRunRow
{
    using Texts = std::function<QString(const QString &key, const QVariantList &arguments)>;
    using Clock = std::function<QString(const QDateTime &instant)>;

    QString id;
    QString headline; // the goal, else "project · agent" (the agent alone without a project)
    QString detail; // "about n %" and the expected end, else since when it runs
    QString project; // under the bar when the goal took the headline; else empty
    int progress = -1; // percent; -1 when unknown

    // `texts` looks up the keys of the table "UI"; `clock` writes a time of day.
    static LongRunRow of(const LongRunSummary &run, const Texts &texts, const Clock &clock);
    // {id, headline, detail, project, progress}, as the views read a run.
    QVariantMap toMap() const;

    friend bool operator==(const LongRunRow &, const LongRunRow &) = default;
};
