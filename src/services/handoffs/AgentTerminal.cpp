/*
 * Starts the agent in a terminal through a one-use shell script and reports back through a
 * callback. `handOver` first saves a task file and `resume` points at an existing document; both
 * have `ShellQuote` build the script and end in `openTerminal`. That starts the terminal detached
 * and then polls for the script's disappearance, so success needs a running event loop. Early
 * failures call `done(false)` before the method returns, later outcomes arrive from the timer.
 */
#include "handoffs/AgentTerminal.h"

#include "handoffs/AgentTask.h"
#include "handoffs/Handoff.h"
#include "handoffs/ShellQuote.h"
#include "model/PlanItem.h"
#include "storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

constexpr int agentTerminalPollMs = 100;

bool agentTerminalExecutable(const QString &path)
{
    // A folder can carry the execute bit too, so `isExecutable` alone would let one through.
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

} // namespace

AgentTerminal::AgentTerminal(HandoffStore store, Options options, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_options(std::move(options))
{ }

std::optional<QString> AgentTerminal::findAgent() const
{
    // Appended last, so a `claude` on PATH wins over the one in the home folder. With PATH
    // "/usr/bin::bin" the search covers "/usr/bin" and then "~/.local/bin".
    QStringList folders = m_options.environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts);
    folders.append(QDir(m_options.home).filePath(u".local/bin"_s));
    // Only absolute folders: an empty or relative entry would look in whatever folder we are in.
    folders.removeIf([](const QString &folder) { return !QDir::isAbsolutePath(folder); });
    const QString found = QStandardPaths::findExecutable(u"claude"_s, folders);
    return found.isEmpty() ? std::nullopt : std::optional(found);
}

std::optional<QString> AgentTerminal::findTerminal() const
{
    QStringList folders = m_options.environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts);
    folders.removeIf([](const QString &folder) { return !QDir::isAbsolutePath(folder); });
    QStringList names;
    // A set TERMINAL replaces the usual names altogether: if it is not found, the result is
    // nothing. The whole value counts as one program name, so "xterm -bw 2" is looked up with its
    // spaces. A value with a slash must be an absolute path.
    const QString chosen = m_options.environment.value(u"TERMINAL"_s).trimmed();
    if (!chosen.isEmpty())
        names.append(chosen);
    else
        names = { u"x-terminal-emulator"_s, u"gnome-terminal"_s, u"konsole"_s, u"xfce4-terminal"_s, u"xterm"_s };
    for (const QString &name : std::as_const(names)) {
        if (name.contains(u'/')) {
            if (agentTerminalExecutable(name))
                return name;
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name, folders);
        if (!found.isEmpty())
            return found;
    }
    return std::nullopt;
}

std::optional<QString> AgentTerminal::writeAgentTask(
    const PlanItem &item, const QDateTime &now, const Calendar &calendar) const
{
    if (m_store.preparedFolder(u"handoffs"_s))
        return std::nullopt;
    const QByteArray bytes = AgentTask::markdown(item).toUtf8();
    // A new name for each file: two hand-overs in the same second get a counter.
    for (int counter = 0; counter < 100; ++counter) {
        const QString path = m_store.handoffsFolder() + u'/' + AgentTask::fileName(now, calendar, counter);
        if (!PrivateFolder::writeFile(path, bytes, 0600, PrivateFolder::Replace::Never))
            return path;
        // With nothing at the path, the name was not the obstacle and another counter would not
        // help. The link check is for dangling links, which `exists` reports as missing although
        // they occupy the name.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return std::nullopt;
    }
    return std::nullopt;
}

void AgentTerminal::openTerminal(const QString &script, Done done)
{
    const auto terminal = findTerminal();
    const QString launcher
        = m_store.tmpFolder() + u"/launch-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u".sh"_s;
    // The order matters: without a terminal neither the folder nor the launcher is touched. Mode
    // 0600 is enough because /bin/sh reads the script as an argument, so it needs no execute bit.
    if (!terminal || m_store.preparedFolder(u"tmp"_s) || PrivateFolder::writeFile(launcher, script.toUtf8(), 0600)) {
        done(false);
        return;
    }
    QProcess process;
    process.setProcessEnvironment(m_options.environment);
    process.setProgram(*terminal);
    process.setArguments({ u"-e"_s, u"/bin/sh"_s, launcher });
    process.setWorkingDirectory(m_options.home);
    // True only says that the terminal process started, not that it ran the script; the polling
    // below finds that out.
    if (!process.startDetached()) {
        QFile::remove(launcher);
        done(false);
        return;
    }
    // The launcher removes itself as its first step: its going is the sign the terminal runs it.
    auto *poll = new QTimer(this);
    poll->setInterval(agentTerminalPollMs);
    // The default wait of 15000 ms gives 150 polls; a wait under 100 ms would give 0 and is raised
    // to 1.
    const qint64 polls = std::max<qint64>(1, m_options.wait.count() / agentTerminalPollMs);
    connect(poll, &QTimer::timeout, this, [poll, launcher, polls, done = std::move(done), count = qint64(0)]() mutable {
        const bool gone = !QFileInfo::exists(launcher);
        if (!gone && ++count < polls)
            return;
        // Taken away so that a terminal coming up late finds no script to run after the failure
        // was reported.
        if (!gone)
            QFile::remove(launcher);
        poll->deleteLater();
        // `deleteLater` acts only later, so the timer is stopped before `done` runs; a callback
        // that spins the event loop then gets no second tick.
        poll->stop();
        done(gone);
    });
    poll->start();
}

void AgentTerminal::handOver(const PlanItem &item, const QDateTime &now, const Calendar &calendar, Done done)
{
    const auto agent = findAgent();
    if (!agent) {
        done(false);
        return;
    }
    const auto task = writeAgentTask(item, now, calendar);
    const auto script
        = task ? ShellQuote::launcher(*agent, m_options.home, ShellQuote::taskPrompt(*task)) : std::nullopt;
    // Reached when the task file could not be written or no launcher came of it; in the second
    // case the file is already there and has to go.
    if (!script) {
        if (task)
            QFile::remove(*task);
        done(false);
        return;
    }
    // The path is copied into the callback because the answer comes after this method has
    // returned. On success the file stays for the agent to read.
    openTerminal(*script, [task = *task, done = std::move(done)](bool opened) {
        if (!opened)
            QFile::remove(task);
        done(opened);
    });
}

void AgentTerminal::resume(const Handoff &handoff, Done done)
{
    const auto agent = findAgent();
    const QString folder = handoff.project.isEmpty() ? m_options.home : handoff.project;
    const auto script
        = agent ? ShellQuote::launcher(*agent, folder, ShellQuote::resumePrompt(handoff.path)) : std::nullopt;
    if (!script) {
        done(false);
        return;
    }
    openTerminal(*script, std::move(done));
}

#include "moc_AgentTerminal.cpp"
