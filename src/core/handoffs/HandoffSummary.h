#pragma once

// One hand-off document an agent saved, in the short form the screens show: the project, when
// it was written, where the work stopped, the next step and how far it got.

#include <QDateTime>
#include <QString>

#include <optional>

struct Handoff;

struct HandoffSummary
{
    QString id; // the document's path
    std::optional<QString> sessionID; // as a session key
    QString project; // the project folder's name, else the document's; at most 60 characters
    std::optional<QString> branch; // at most 60 characters
    QDateTime created;
    QString stoppedAt; // the first sentence of "Stand", at most 140 characters; may be empty
    std::optional<QString> next; // the first next step without its marker, at most 140 characters
    std::optional<int> progress; // percent
    std::optional<QString> goal; // at most 80 characters
    std::optional<QDateTime> eta;

    static HandoffSummary from(const Handoff &handoff);
    // The first line with more than blanks, up to and with its first full stop that a blank
    // follows; the whole line without one.
    static QString firstSentence(QStringView text);
    // Without a leading "- " or "* " and a leading number followed by "." or ")" and then a
    // blank or the end: "1. Tests" gives "Tests", "1.5 Stunden" stays.
    static QString dropNumbering(QStringView text);

    friend bool operator==(const HandoffSummary &, const HandoffSummary &) = default;
};
