#include "GraphicsBackend.h"
#include "InstanceLock.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "launch/LaunchArguments.h"
#include "launch/ProcessSwitches.h"
#include "vdir/CalendarReads.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// One line on the terminal, or in the session's log for a start from a menu or a shortcut.
void tell(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
    std::fflush(stderr);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QtMessageHandler qtMessageHandler = nullptr;

// Qt ends the process with an abort when it cannot open the window system. By then no running
// Kolvexa took the request, so the start ends with a line that says what is missing.
void endWithoutWindowSystem(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        qtMessageHandler(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    tell(u"Kolvexa cannot start: no running Kolvexa answered on the session bus, and "_s
        + (display.isEmpty() ? u"no display is set (DISPLAY)"_s
                             : u"the display %1 could not be opened"_s.arg(QString::fromLocal8Bit(display)))
        + u"."_s);
    ::_exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's other threads (the QML type loader, the thread pool) allocate little, but each
    // would get a heap of its own whose free blocks no other thread reuses. One heap for all keeps
    // the resident size down for a program that stays open all day.
    mallopt(M_ARENA_MAX, 1);
    // Before anything reads a folder: the data folder is named after the application.
    QGuiApplication::setApplicationName(QStringLiteral("Kolvexa"));
    QGuiApplication::setOrganizationName(QStringLiteral("Kolvexa"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("zelmo.com"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KOLVEXA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zelmo.kolvexa"));

    // A start that finds Kolvexa running hands its request over and ends before it connects to
    // any window system: "kolvexa --quick-add" from a shortcut daemon or a terminal without a
    // display reaches the running program. The name is claimed first, so that of two starts on one
    // bus exactly one goes on, and it answers at once: requests wait until the program is up.
    const bool quickAdd = LaunchArguments::parse(argumentsOf(argc, argv)).quickAdd;
    // Whoever sees the name may end the program at once; it then ends in order once it is up.
    catchTerminationSignals();
    SingleInstance instance(QDBusConnection::sessionBus());
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::Taken) {
        const QString action = quickAdd ? QString::fromLatin1(SingleInstance::quickAddAction) : QString();
        return instance.activateOwner(action) ? 0 : 1;
    }
    if (claim == SingleInstance::Claim::Owner)
        instance.serve();

    // One program per user and data folder, whatever bus this start sees: a second login or a
    // terminal with a bus of its own would otherwise run a second program on the same state file.
    InstanceLock lock(InstanceLock::standardPath());
    switch (lock.acquire()) {
    case InstanceLock::Outcome::Held:
        break;
    case InstanceLock::Outcome::Taken:
        tell(u"Kolvexa already runs for this user, in another session; this start ends."_s);
        return 1;
    case InstanceLock::Outcome::Unavailable:
        tell(u"Kolvexa: cannot lock %1 (%2); a second start in another session would not be stopped."_s.arg(
            lock.path(), lock.error()));
        break;
    }

    qtMessageHandler = qInstallMessageHandler(endWithoutWindowSystem);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(qtMessageHandler);
    // The software renderer's large fills are split across the global thread pool, whose idle
    // threads would end after 30 s: just when the views' half-minute clock repaints again, so
    // every repaint would start them anew (thread, stack and event dispatcher) and end the old.
    QThreadPool::globalInstance()->setExpiryTimeout(int(std::chrono::milliseconds(5min).count()));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installTerminationHandlers(app);
    GraphicsBackend::choose();

    Shell::Options options { ProcessSwitches::current(), {},
        claim == SingleInstance::Claim::Owner ? &instance : nullptr, ProcessSwitches::quickAdd() };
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
