#pragma once

// The outreach lists the views show, one read and one parse per change of each file, shared by
// everyone who shows the same path (the navigation's count, the pane, the pills). A view holds a
// path while it is on screen; while anyone holds it, the file is watched and read again on a
// worker thread when it changes (an editor that saves by replacing the file included). When
// the last holder lets go, the list is forgotten. Main thread only.

#include "contacts/ContactListFile.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

class ContactLists : public QObject
{
    Q_OBJECT

public:
    explicit ContactLists(QObject *parent = nullptr);
    ~ContactLists() override;

    // Holding a path starts its first read; each hold needs one release.
    void hold(const QString &path);
    void release(const QString &path);
    // The last read of a held path; none until its first read is in.
    std::shared_ptr<const ContactListRead> list(const QString &path) const;
    // How many times a file was parsed, for the checks that lists are shared.
    int parses() const { return m_parses; }

Q_SIGNALS:
    // A held path's list is in for the first time or differs from the one before.
    void listChanged(const QString &path);

private:
    struct Entry
    {
        int holders = 0;
        std::shared_ptr<const ContactListRead> list;
        std::optional<ContactListFile::Signature> signature;
        int generation = 0;
        bool reading = false;
        bool again = false;
    };

    void startRead(const QString &path);
    void finished(const QString &path, int generation, const ContactListFile::Result &result);
    void changedOnDisk(const QString &changed);
    void watch(const QString &path);
    void rereadDirty();

    QHash<QString, Entry> m_entries;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_dirty;
    QTimer m_settle;
    int m_parses = 0;
};

// One view's hold on the list at a path: the path can change, and the hold follows.
class ContactListHandle : public QObject
{
    Q_OBJECT

public:
    explicit ContactListHandle(QObject *parent = nullptr);
    ~ContactListHandle() override;

    // Nothing is held without lists (a view made without the services).
    void setLists(ContactLists *lists);
    void setPath(const QString &path);
    QString path() const { return m_path; }
    std::shared_ptr<const ContactListRead> list() const;

Q_SIGNALS:
    // The list of the current path came in or changed, or the path changed.
    void changed();

private:
    void holdCurrent();
    void releaseCurrent();

    QPointer<ContactLists> m_lists;
    QString m_path;
    bool m_holding = false;
    QMetaObject::Connection m_connection;
};
