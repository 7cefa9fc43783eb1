#pragma once

// What the measurements of the whole program in-process share: a private X server and a fresh
// home made before the QGuiApplication (so nothing of the user's is read or written and Qt talks
// to that server), the dry run's switches with the sample day at 10:40, the seconds asked for on
// the command line, and the wait past the start-up's own work.

#include "X11BenchDesktop.h"
#include "launch/TestSwitches.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

class ProgramBench
{
public:
    ProgramBench()
    {
        if (!m_server.isRunning())
            return;
        qputenv("HOME", m_home.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    bool isRunning() const { return m_server.isRunning(); }

    // The first argument, else 60.
    static int seconds(int argc, char **argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 60; }

    // A dry run of the sample day at 10:40, with the further switches given.
    static TestSwitches sampleDay(const QStringList &more = {})
    {
        return TestSwitches::fromArguments(
            QStringList { QStringLiteral("-kolvexaDryRun"), QStringLiteral("yes"), QStringLiteral("-kolvexaSampleData"),
                QStringLiteral("yes"), QStringLiteral("-kolvexaClock"), QStringLiteral("10:40") }
            + more);
    }

    static void runFor(int ms)
    {
        QTimer::singleShot(ms, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // Past the start-up's own work, including the ends of the worker threads it used: they end
    // once they have idled for the pool's expiry time, a one-off cost that is no part of rest.
    static void waitPastStartUp() { runFor(QThreadPool::globalInstance()->expiryTimeout() + 2000); }

private:
    XServer m_server;
    QTemporaryDir m_home;
};
