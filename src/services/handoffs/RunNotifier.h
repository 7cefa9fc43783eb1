#pragma once

// One desktop notification per finished long agent run (org.freedesktop.Notifications), never
// two for the same run: the runs announced are remembered, in the user defaults under
// "runs.announced" when the run may touch the hand-off files. A click on the notification or
// its "view" action opens the day window; "tomorrow" only dismisses it.
//
// The server's signals are taken only from the current owner of the notification name and only
// for notifications we sent, so another program on the bus cannot forge a click.

#include "handoffs/AgentRun.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QSettings;

class RunNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr auto announcedKey = "runs.announced";
    static constexpr qint64 keepSeconds = 43200;

    struct Options
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Keeps the announced runs in `defaults`; off in a dry run with sample data.
        bool persists = true;
        // Writes a line to the log instead of posting.
        bool dryRun = false;
        QSettings *defaults = nullptr;
        std::function<QString(const QString &key, const QVariantList &arguments)> texts;
        std::function<void()> openToday;
    };

    explicit RunNotifier(Options options, QObject *parent = nullptr);

    // Learns what the server can do, again whenever another server takes the name, and listens
    // to its signals; once, and never in a dry run.
    void start();
    // Announces the runs that are due; `quiet` while the end-of-work lock holds.
    void check(const QList<AgentRun> &runs, const QDateTime &now, bool quiet);
    const QHash<QString, QDateTime> &announced() const { return m_announced; }
    // Whether the server showed it takes actions (known shortly after `start`, or after a server
    // took the name).
    bool offersActions() const { return m_actions; }
    // The run's name in the notification: its project folder's, else the agent's.
    static QString label(
        const AgentRun &run, const std::function<QString(const QString &, const QVariantList &)> &texts);

Q_SIGNALS:
    // A notification went out and the server gave it this identifier.
    void posted(uint id);

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action, const QDBusMessage &signal);
    void notificationClosed(uint id, uint reason, const QDBusMessage &signal);

private:
    void post(const AgentRun &run, bool quiet);
    bool fromServer(const QDBusMessage &signal) const;
    void readCapabilities();

    Options m_options;
    QHash<QString, QDateTime> m_announced;
    QSet<uint> m_sent;
    QString m_owner; // the unique name that owns the notification name now
    bool m_actions = false;
    quint64 m_capabilityQuestion = 0; // the last one asked
    bool m_started = false;
};
