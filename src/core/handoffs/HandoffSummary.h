#pragma once

// One hand-off document an agent saved, in the short form the screens show: the project, when
// it was written, where the work stopped, the next step and how far it got.

#include <QDateTime>
#include <QString>

#include <optional>

struct HandoffSummary
{
    QString id; // the document's path
    std::optional<QString> sessionID;
    QString project;
    std::optional<QString> branch;
    QDateTime created;
    QString stoppedAt; // may be empty
    std::optional<QString> next;
    std::optional<int> progress; // percent
    std::optional<QString> goal;
    std::optional<QDateTime> eta;

    friend bool operator==(const HandoffSummary &, const HandoffSummary &) = default;
};
