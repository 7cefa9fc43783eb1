#include "GraphicsBackend.h"
#include "Shell.h"
#include "TerminationSignals.h"
#include "launch/ProcessSwitches.h"
#include "vdir/CalendarReads.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    // The program's other threads (the QML type loader, the thread pool) allocate little, but each
    // would get a heap of its own whose free blocks no other thread reuses. One heap for all keeps
    // the resident size down for a program that stays open all day.
    mallopt(M_ARENA_MAX, 1);
    QGuiApplication app(argc, argv);
    // The software renderer's large fills are split across the global thread pool, whose idle
    // threads would end after 30 s: just when the views' half-minute clock repaints again, so
    // every repaint would start them anew (thread, stack and event dispatcher) and end the old.
    QThreadPool::globalInstance()->setExpiryTimeout(int(std::chrono::milliseconds(5min).count()));
    QGuiApplication::setApplicationName(QStringLiteral("Kolvexa"));
    QGuiApplication::setOrganizationName(QStringLiteral("Kolvexa"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("zelmo.com"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KOLVEXA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zelmo.kolvexa"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installTerminationHandlers(app);
    GraphicsBackend::choose();

    Shell::Options options { ProcessSwitches::current(), {}, true, ProcessSwitches::quickAdd() };
    options.config.version = QStringLiteral(KOLVEXA_VERSION);
    options.config.build = QStringLiteral(KOLVEXA_BUILD);
    if (const QString feed = QStringLiteral(KOLVEXA_UPDATE_FEED); !feed.isEmpty())
        options.config.updateFeed = feed;
    options.config.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    int exitCode = 0;
    {
        Shell shell(app, std::move(options));
        if (const auto handedOver = shell.start())
            return *handedOver;
        exitCode = QGuiApplication::exec();
    }
    // The state is saved and the calendar store is gone, which asked its read under way to stop
    // before its next file. A read deep inside one file (libical can spend seconds in one call)
    // is not waited for: the process ends without running the exit work that would wait for it or
    // pull the memory it uses from under it.
    if (!CalendarReads::settle(50ms)) {
        std::fflush(nullptr);
        ::_exit(exitCode);
    }
    return exitCode;
}
