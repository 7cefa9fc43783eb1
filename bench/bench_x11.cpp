// The window-system layer's answers that cost a round trip to the X server: idle time, the
// pointer, and the identity of a window seen for the first time.

#include "X11BenchDesktop.h"
#include "system/DesktopEntryIndex.h"
#include "x11/WindowIdentity.h"
#include "x11/X11WindowSystem.h"
#include "x11/XcbConnection.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

X11WindowSystem *windowSystem = nullptr;
DesktopEntryIndex *directory = nullptr;
quint32 terminalWindow = 0;

void BM_IdleSeconds(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(windowSystem->idleSeconds());
}
BENCHMARK(BM_IdleSeconds);

void BM_Pointer(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(windowSystem->pointer());
}
BENCHMARK(BM_Pointer);

// An xterm known by its class; the cache is emptied each time, as for a window never seen.
void BM_IdentityOfNewWindow(benchmark::State &state)
{
    XcbConnection connection;
    WindowIdentity identity(connection, *directory);
    for (auto _ : state) {
        identity.clear();
        benchmark::DoNotOptimize(identity.appIdOf(terminalWindow));
    }
    if (identity.appIdOf(terminalWindow) != QStringLiteral("org.example.Bench"))
        state.SkipWithError("the xterm was not identified");
}
BENCHMARK(BM_IdentityOfNewWindow);

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/org.example.Bench.desktop")));
    if (!entry.open(QIODevice::WriteOnly))
        return 1;
    entry.write("[Desktop Entry]\nType=Application\nName=Bench\nStartupWMClass=KolvexaBench\n");
    entry.close();
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    X11BenchDesktop desktop;
    desktop.start(1);
    terminalWindow = desktop.firstWindow;

    DesktopEntryIndex index;
    while (!index.isReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    directory = &index;
    X11WindowSystem system(index, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    windowSystem = &system;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
