#pragma once

// Which of the catalogue's coding tools this computer has: installed (a desktop entry), running
// as an application or as a command-line program, or set up in the home folder.

#include "transitions/CodingTools.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ApplicationDirectory;
class ProcessTable;
class WindowSystem;

class ToolDetector
{
public:
    // Without a directory nothing counts as installed; without a process table no command-line
    // program counts as running.
    ToolDetector(const ApplicationDirectory *directory, const WindowSystem &windowSystem,
        std::shared_ptr<const ProcessTable> processes = {}, QString home = {});

    // Per tool in catalogue order, the first of its identifiers with a desktop entry.
    QStringList installedBundleIDs() const;
    // One row per tool that is installed, runs as a program named in `runningCLI` (by tool id)
    // or has its folder or file in the home folder, in catalogue order: the installed identifier,
    // and whether the program or one of the tool's applications runs. A tool only seen running
    // as an application, without any of these, is left out.
    QList<DetectedTool> detect(const QSet<QString> &runningCLI) const;
    // The entry's name in the language, else the identifier's last part.
    QString displayName(const QString &appId, const QString &locale) const;

    // The catalogue's tool identifiers whose command-line programs run now. Reads every process,
    // so it belongs off the main thread; safe on any thread.
    QSet<QString> runningCommandLineTools() const;
    // The same scan as a function that needs nothing of this detector, for a task that may
    // outlive it.
    std::function<QSet<QString>()> commandLineScan() const;

private:
    std::optional<QString> installedBundleID(const CodingTool &tool) const;

    const ApplicationDirectory *m_directory;
    const WindowSystem &m_windowSystem;
    std::shared_ptr<const ProcessTable> m_processes;
    QString m_home;
};
