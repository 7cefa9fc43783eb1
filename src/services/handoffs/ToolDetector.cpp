/*
 * Works out which tools of the `CodingTools` catalog are present and which of them run, from the
 * application directory, the open windows, the process table and configuration folders under the
 * home folder. The process scan is separate from `detect`: its result is passed in, so a caller
 * can run the scan elsewhere and hand over the set.
 */
#include "handoffs/ToolDetector.h"

#include "ApplicationDirectory.h"
#include "ProcessTable.h"
#include "WindowSystem.h"
#include "screens/AppDisplayName.h"
#include "support/AppIdAliases.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QSet<QString> runningTools(const ProcessTable *processes)
{
    QSet<QString> found;
    if (!processes)
        return found;
    // Several processes of one tool collapse into one entry, and paths that match no tool are
    // skipped.
    for (const QString &path : processes->executablePaths()) {
        if (const auto tool = CodingTools::cliToolID(path))
            found.insert(*tool);
    }
    return found;
}

} // namespace

ToolDetector::ToolDetector(const ApplicationDirectory *directory, const WindowSystem &windowSystem,
    std::shared_ptr<const ProcessTable> processes, QString home)
    : m_directory(directory)
    , m_windowSystem(windowSystem)
    , m_processes(std::move(processes))
    , m_home(home.isEmpty() ? QDir::homePath() : std::move(home))
{ }

// The first identifier of the tool that the directory knows wins, so the catalog's order decides
// between several installed variants.
std::optional<QString> ToolDetector::installedBundleID(const CodingTool &tool) const
{
    if (!m_directory)
        return std::nullopt;
    for (const QString &id : tool.bundleIDs) {
        if (m_directory->find(id, {}))
            return id;
    }
    return std::nullopt;
}

QStringList ToolDetector::installedBundleIDs() const
{
    QStringList installed;
    for (const CodingTool &tool : CodingTools::catalog()) {
        if (const auto id = installedBundleID(tool))
            installed.append(*id);
    }
    return installed;
}

QList<DetectedTool> ToolDetector::detect(const QSet<QString> &runningCLI) const
{
    // Asked once for the whole pass, so every tool is judged against the same list.
    const QStringList running = m_windowSystem.runningAppIds();
    QList<DetectedTool> found;
    for (const CodingTool &tool : CodingTools::catalog()) {
        const std::optional<QString> installed = installedBundleID(tool);
        const bool commandLine = runningCLI.contains(tool.id);
        // An existing configuration folder is enough to list a tool, even with no application
        // found and no process running; it does not make the tool count as running.
        const bool configured = tool.configDir && QFileInfo::exists(QDir(m_home).filePath(*tool.configDir));
        // A window of a tool we cannot find installed says too little to name it.
        if (!installed && !commandLine && !configured)
            continue;
        // Compares all the tool's identifiers, not just the installed one, and goes through the
        // aliases because a window may report another spelling of the identifier.
        const bool appRuns = std::any_of(tool.bundleIDs.begin(), tool.bundleIDs.end(), [&](const QString &id) {
            return std::any_of(
                running.begin(), running.end(), [&](const QString &appId) { return AppIdAliases::matches(id, appId); });
        });
        found.append({ tool, installed, commandLine || appRuns });
    }
    return found;
}

// Without a directory, or without an entry in it, the name is derived from the identifier alone.
QString ToolDetector::displayName(const QString &appId, const QString &locale) const
{
    if (m_directory) {
        if (const auto entry = m_directory->find(appId, locale))
            return AppDisplayName::name(appId, entry->name);
    }
    return AppDisplayName::name(appId);
}

QSet<QString> ToolDetector::runningCommandLineTools() const
{
    return runningTools(m_processes.get());
}

std::function<QSet<QString>()> ToolDetector::commandLineScan() const
{
    // The function holds its own share of the process table and does not capture `this`, so it may
    // outlive the detector.
    return [processes = m_processes] { return runningTools(processes.get()); };
}
