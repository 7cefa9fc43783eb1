#pragma once

// One hand-off document an agent wrote: a block of "key: value" lines between two "---" lines,
// then sections under "## " headings with German titles. Identified by its path.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Handoff
{
    QString path; // absolute
    QString project; // as written, trimmed; empty when missing
    std::optional<QString> branch; // none when missing, empty or "-"
    std::optional<QString> sessionID; // the agent's own identifier as written
    QDateTime created; // the parser's fallback when missing or unreadable
    QString stand; // the lines of "## Stand", joined by line feeds
    QStringList nextSteps; // one per line, list markers kept
    QString openQuestions;
    QStringList importantPaths; // one leading "- " removed
    std::optional<int> progress; // 0 to 100
    std::optional<QString> goal; // none when missing, empty or "(placeholder)"
    std::optional<QDateTime> eta;

    // The first document of each session, in input order: with documents newest first, each
    // session's newest. A document without a session identifier is a session of its own, keyed
    // by its path.
    static QList<Handoff> newestPerSession(const QList<Handoff> &handoffs);
    // The key `newestPerSession` groups by.
    QString sessionKey() const;

    friend bool operator==(const Handoff &, const Handoff &) = default;
};

namespace HandoffParser {

// Never fails: any text gives a record, with defaults where the document says nothing.
// Lines are split at line feeds only; a CRLF document reads like an LF one because a carriage
// return at a line's end is trimmed with the blanks.
Handoff parse(QStringView text, const QString &path, const QDateTime &fallbackDate);
// A whole number, optionally signed and with "%" signs, clamped to 0 to 100; nothing for
// anything else (fractions, words, inner blanks, beyond 64 bits).
std::optional<int> percent(QStringView text);
// An internet date-time: "yyyy-MM-ddTHH:mm:ss", optional fractional seconds, then "Z" or a
// numeric offset ("+01:00" or "+0100").
std::optional<QDateTime> date(QStringView text);

} // namespace HandoffParser
