#pragma once

// The desktop entries of the applications folders ($XDG_DATA_HOME/applications, then those of
// $XDG_DATA_DIRS), read on a worker thread into one index and read again when a folder
// changes. An entry in an earlier folder hides one of the same identifier in a later folder.

#include "ApplicationDirectory.h"
#include "support/DesktopEntry.h"

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QHash>

class DesktopEntryIndex : public ApplicationDirectory
{
    Q_OBJECT

public:
    explicit DesktopEntryIndex(QObject *parent = nullptr);
    ~DesktopEntryIndex() override;

    std::optional<InstalledApplication> find(const QString &appId, const QString &locale) const override;
    QString idForWindowClass(const QString &instanceName, const QString &className) const override;
    QString idForExecutable(const QString &path) const override;
    QList<InstalledApplication> applications(const QString &locale) const override;
    bool isReady() const override { return m_ready; }

    struct Index
    {
        QHash<QString, DesktopEntry> entries;
        // Keys of the lookups below: StartupWMClass as written; identifiers and classes
        // folded to lower case; executables as resolved absolute paths.
        QHash<QString, QString> byWindowClass;
        QHash<QString, QString> byFoldedId;
        QHash<QString, QString> byExecutable;
        QStringList folders;
    };

private:
    void read();
    void apply();

    Index m_index;
    QFileSystemWatcher m_watcher;
    QFutureWatcher<Index> m_reading;
    bool m_ready = false;
    bool m_readAgain = false;
};
