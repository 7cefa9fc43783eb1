// Not a Google Benchmark: the window reserver while another window is dragged through the strip
// for five seconds at 100 moves a second with the button held, then released. Prints how many
// change batches arrived, how many looks (round trips) the reserver took, how many passes
// moved something, and the time from the release until the window left the strip.

#include "X11BenchDesktop.h"
#include "reservation/WindowReserver.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "x11/X11ClientWindows.h"
#include "x11/XcbConnection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

const QRect Strip(2480, 0, 80, 1080);

// Counts what the reserver asks of the window manager.
class CountingWindows : public ClientWindows
{
public:
    explicit CountingWindows(ClientWindows &inner)
        : m_inner(inner)
    {
        connect(&inner, &ClientWindows::windowsChanged, this, [this](const QList<quint32> &ids) {
            ++batches;
            Q_EMIT windowsChanged(ids);
        });
        connect(&inner, &ClientWindows::activated, this, &ClientWindows::activated);
        connect(&inner, &ClientWindows::layoutChanged, this, &ClientWindows::layoutChanged);
        connect(&inner, &ClientWindows::availableChanged, this, &ClientWindows::availableChanged);
    }
    bool available() const override { return m_inner.available(); }
    QList<ClientWindow> clients(const QList<quint32> &ids) override
    {
        ++looks;
        return m_inner.clients(ids);
    }
    QList<QRect> monitors() const override { return m_inner.monitors(); }
    bool buttonsDown() override
    {
        ++buttonChecks;
        return m_inner.buttonsDown();
    }
    void setFrames(const QList<std::pair<ClientWindow, QRect>> &frames) override
    {
        ++moves;
        m_inner.setFrames(frames);
    }
    void setFollowing(bool following) override { m_inner.setFollowing(following); }

    int batches = 0;
    int looks = 0;
    int buttonChecks = 0;
    int moves = 0;

private:
    ClientWindows &m_inner;
};

void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished();
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    X11BenchDesktop desktop;
    desktop.start(1);
    const quint32 window = desktop.firstWindow;

    XcbConnection connection;
    X11ClientWindows inner(connection);
    CountingWindows windows(inner);
    QtTimerSource timers;
    SystemClock clock;
    WindowReserver reserver(&windows, timers, clock, [] { return Strip; });
    reserver.start();
    QTest::qWait(500);
    windows.looks = windows.buttonChecks = windows.moves = windows.batches = 0;

    // The button goes down away from the window and stays down while the window is moved.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("1000"), QStringLiteral("mousedown"),
        QStringLiteral("1") });
    xcb_connection_t *mover = xcb_connect(nullptr, nullptr);
    QElapsedTimer drag;
    drag.start();
    int step = 0;
    while (drag.elapsed() < 5000) {
        const quint32 values[] = { quint32(2100 + (step % 40) * 10), 100 };
        xcb_configure_window(mover, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(mover);
        ++step;
        QTest::qWait(10);
    }
    // It rests in the strip when the button comes up.
    const quint32 rest[] = { 2300, 100 };
    xcb_configure_window(mover, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, rest);
    xcb_flush(mover);
    QTest::qWait(50);
    const int dragBatches = windows.batches;
    const int dragLooks = windows.looks;
    const int dragChecks = windows.buttonChecks;
    const int dragMoves = windows.moves;

    QElapsedTimer release;
    xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
    release.start();
    const auto inStrip = [&] {
        const QList<ClientWindow> now = inner.clients({ window });
        return !now.isEmpty() && now.first().frame.intersects(Strip);
    };
    while (inStrip() && release.elapsed() < 5000)
        QTest::qWait(5);
    std::printf("moves sent: %d in 5 s\n", step);
    std::printf("change batches: %d, button checks: %d, window looks: %d, passes moving a window: %d\n", dragBatches,
        dragChecks, dragLooks, dragMoves);
    std::printf("release to out of the strip: %lld ms\n", qint64(release.elapsed()));
    xcb_disconnect(mover);
    return 0;
}
