#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only do async-signal-safe work, so it writes one byte into a socket
// pair and the event loop quits in order when it reads it. That way pending work is finished.
int signalPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, sizeof byte);
}

} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(sig, &action, nullptr);
}

void installTerminationHandlers(QCoreApplication &app)
{
    catchTerminationSignals();
    if (signalPipe[1] < 0)
        return;
    // A byte written before this point waits in the socket, and the notifier fires for it as
    // soon as the event loop runs.
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, sizeof byte);
        // Ends the event loop at once. quit() would first ask every window to close and give up
        // when one refuses, and the sidebar refuses every close request: it stays for the session.
        QCoreApplication::exit(0);
    });
}
