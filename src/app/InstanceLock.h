#pragma once

// One running Kolvexa per user and data folder, whatever session bus or display each start
// sees: a second login, or a terminal with a bus of its own, shares the home and with it the
// state file, and two programs saving it in turn would lose each other's changes. The lock is an
// flock on a file in the data folder, held from before the state is read until the process ends;
// the system lets it go with the process, however that ends.

#include <QString>

class InstanceLock
{
public:
    enum class Outcome {
        Held, // this process holds the lock
        Taken, // another process holds it
        Unavailable, // the file could not be made or locked: the folder is not writable
    };

    // "instance.lock" in the data folder, where the state file lives.
    static QString standardPath();

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting; the folder is made when missing.
    Outcome acquire();
    QString path() const { return m_path; }
    // Why the lock is unavailable, after `acquire()` said so.
    QString error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};
