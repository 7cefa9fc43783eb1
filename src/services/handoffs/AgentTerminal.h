#pragma once

// Hands work to the coding agent `claude` in a new terminal window: a postponed task through a
// task file, or a hand-off document to carry on from.
//
// The agent is looked up first (on PATH, then in "~/.local/bin") and started by its absolute
// path, so a missing agent ends a hand-over before anything is written. The terminal is the
// program named by $TERMINAL, else the first of the usual ones found on PATH; it always gets
// the argument list "-e", "/bin/sh", launcher (Debian's wrappers hand a lone argument after
// "-e" to a shell parser). The launcher lives in the private "tmp" folder and removes itself
// first: a hand-over counts as opened when the file is gone within the wait, and otherwise the
// file is deleted and the hand-over failed.

#include "handoffs/HandoffStore.h"
#include "support/Calendar.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct Handoff;
struct PlanItem;

class AgentTerminal : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool opened)>;

    struct Options
    {
        QString home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        std::chrono::milliseconds wait { 15000 };
    };

    AgentTerminal(HandoffStore store, Options options, QObject *parent = nullptr);

    // The absolute path of an executable `claude`; nothing when there is none.
    std::optional<QString> findAgent() const;
    // The terminal program's absolute path; nothing when there is none.
    std::optional<QString> findTerminal() const;

    // Writes the task file of the item into "handoffs" as a new file (never over another) and
    // returns its path; nothing on failure.
    std::optional<QString> writeAgentTask(const PlanItem &item, const QDateTime &now, const Calendar &calendar) const;
    // Writes the launcher and has the terminal run it; `done` hears whether it ran in time.
    void openTerminal(const QString &script, Done done);

    // The agent carries out the item in the home folder. Without an agent `done(false)` comes at
    // once and nothing is written; when the terminal fails, the task file goes again.
    void handOver(const PlanItem &item, const QDateTime &now, const Calendar &calendar, Done done);
    // The agent carries on from the document in its project folder (the home folder when it
    // names none or it is gone).
    void resume(const Handoff &handoff, Done done);

private:
    HandoffStore m_store;
    Options m_options;
};
