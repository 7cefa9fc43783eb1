#pragma once

// The 10-second loop of the coding-agent support: keeps the coordinator's scans fresh, lets the
// run notifier announce finished runs, and decides when to open the before-break window (the
// sessions asked for a hand-off before the coming break) and the resume window (the hand-offs
// of a break that just ended). Each window opens at most once per break, remembered for two
// days across restarts under "handoff.flow.shownAt". It also hands postponed tasks to the agent.

#include "support/Calendar.h"
#include "transitions/FeierabendBlockCache.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class AppState;
class HandoffCoordinator;
class QSettings;
class RunNotifier;
struct PlanItem;

class HandoffFlow : public QObject
{
    Q_OBJECT

public:
    static constexpr auto shownKey = "handoff.flow.shownAt";
    static constexpr auto oldShownKey = "handoff.flow.shown";
    static constexpr int periodSeconds = 10;
    static constexpr qint64 breakWindowSeconds = 1800;
    static constexpr qint64 feierabendWindowSeconds = 21600;
    static constexpr double activitySeconds = 120;

    struct Options
    {
        AppState *state = nullptr;
        HandoffCoordinator *coordinator = nullptr;
        RunNotifier *notifier = nullptr; // none: no announcements
        QSettings *defaults = nullptr;
        // Writes "handoff.flow.shownAt"; off in a dry run with sample data.
        bool persists = true;
        // The program's time (with the test clock) and the wall clock the memory is dated by.
        std::function<QDateTime()> now;
        std::function<QDateTime()> wallClock = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<Calendar()> calendar;
        // Whether the user's last input lies the given seconds or more back.
        std::function<bool(double seconds)> idleFor;
        // Whether the end-of-work lock holds: announcements are quiet then.
        std::function<bool()> quiet;
        // The windows; a window not given is never opened (nor remembered as shown).
        std::function<void()> showBefore;
        std::function<void(const QDateTime &since)> showResume;
    };

    explicit HandoffFlow(Options options, QObject *parent = nullptr);

    // Starts the notifier and the loop (a pass at once); a second call does nothing.
    void start();
    // One pass; the loop runs it every ten seconds.
    void tick();
    // Hands the item to the agent in a terminal and, once the terminal runs it, resolves the item
    // as handed over. A second request for an item under way is refused; `done` hears the result.
    void handToAgent(const PlanItem &item, std::function<void(bool)> done = {});

    const QHash<QString, QDateTime> &shownAt() const { return m_shownAt; }

private:
    // Starts the wait for the loop's next pass.
    void scheduleTick();
    void markShown(const QString &key);
    bool tryResume(const QList<PlanItem> &items, qint64 window, const QDateTime &now);

    Options m_options;
    QHash<QString, QDateTime> m_shownAt;
    FeierabendBlockCache m_evenings;
    QSet<QString> m_handingOver;
    QTimer m_loop;
};
