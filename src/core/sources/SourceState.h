#pragma once

// How the last pull of one source went, and the line that tells the user.

#include <QString>
#include <QVariantList>

#include <functional>

struct SourceState
{
    enum class Kind {
        Failed, // for a reason without a kind of its own; `message` says which
        Ok, // `events` fixed events and `tasks` open tasks came in
        Idle, // nothing pulled yet, or nothing to pull
        NotConnected, // the task service has no token
        Denied, // no switched-on calendar or to-do list may be read
        Unreachable, // the task service did not answer
        TokenRejected, // the task service refused the token
    };

    Kind kind = Kind::Idle;
    QString message;
    qint64 events = 0;
    qint64 tasks = 0;
    // With `Ok`: the read left something out (a file too large, occurrences beyond its budget).
    bool partial = false;
    // With `Ok`: how many files could not be read, and the first of them.
    qint64 unreadable = 0;
    QString firstUnreadable;

    static SourceState failed(const QString &message) { return { Kind::Failed, message, 0, 0, false, 0, {} }; }
    static SourceState ok(
        qint64 events, qint64 tasks, bool partial = false, qint64 unreadable = 0, const QString &firstUnreadable = {})
    {
        return { Kind::Ok, {}, events, tasks, partial || unreadable > 0, unreadable, firstUnreadable };
    }
    static SourceState of(Kind kind) { return { kind, {}, 0, 0, false, 0, {} }; }

    // Key and arguments of the table "Sources" to the finished text.
    using Lookup = std::function<QString(const QString &key, const QVariantList &arguments)>;
    QString text(const Lookup &sources) const;
    // Whether the user should hear why the pull gave nothing.
    bool isProblem() const { return (kind != Kind::Ok && kind != Kind::Idle) || partial; }

    friend bool operator==(const SourceState &, const SourceState &) = default;
};
