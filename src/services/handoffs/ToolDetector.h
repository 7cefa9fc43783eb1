#pragma once

// Which of the catalogue's coding tools this computer has: installed (a desktop entry), running
// as an application or as a command-line program, or set up in the home folder.

#include "transitions/CodingTools.h"

#include <QSet>
#include <QString>
#include <QStringList>

class ApplicationDirectory;
class WindowSystem;

class ToolDetector
{
public:
    // Without a directory nothing counts as installed.
    ToolDetector(const ApplicationDirectory *directory, const WindowSystem &windowSystem, QString home = {});

    // The catalogue's identifiers with a desktop entry, in catalogue order.
    QStringList installedBundleIDs() const;
    // One row per tool installed, running (as an application, or as a program named in
    // `runningCLI` by tool id) or with its folder in the home folder.
    QList<DetectedTool> detect(const QSet<QString> &runningCLI) const;
    // The entry's name in the language, else the identifier's last part.
    QString displayName(const QString &appId, const QString &locale) const;

private:
    const ApplicationDirectory *m_directory;
    const WindowSystem &m_windowSystem;
    QString m_home;
};
