#include "SimulatedTimers.h"
#include "reservation/WindowReserver.h"

#include <QTest>

#include <algorithm>

namespace tst_reserverpasses {

namespace {

const QRect Strip(1840, 0, 80, 1080);
const QRect Screen(0, 0, 1920, 1080);

// A window manager with one window too wide to move out of the strip, whose application refuses
// to be made as narrow as asked (its minimum width): the window takes the position it is given and
// its smallest width, and no event need say so.
class StubbornWindows : public ClientWindows
{
public:
    ClientWindow window = [] {
        ClientWindow w;
        w.id = 7;
        w.normal = true;
        w.frame = QRect(50, 100, 1850, 300);
        return w;
    }();
    int minimumWidth = 1800;
    bool held = false;
    QList<QRect> requests;

    bool available() const override { return true; }
    QList<ClientWindow> clients(const QList<quint32> &) override { return { window }; }
    QList<QRect> monitors() const override { return { Screen }; }
    bool buttonsDown() override { return held; }
    void setFrames(const QList<std::pair<ClientWindow, QRect>> &frames) override
    {
        for (const auto &[client, frame] : frames) {
            requests.append(frame);
            window.frame = QRect(frame.topLeft(), QSize(std::max(frame.width(), minimumWidth), frame.height()));
        }
    }
    void setFollowing(bool) override { }
};

} // namespace

class TestReserverPasses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The narrowing was refused: the window is moved beside the strip a quiet time after the
    // request, whether or not the window manager reported anything, but never while a button is
    // held nor before the quiet time after the last report.
    void movesARefusedNarrowingAfterTheQuietTime_data()
    {
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("held");
        QTest::newRow("silent refusal") << false << false;
        QTest::newRow("reported refusal") << true << false;
        QTest::newRow("silent, button held") << false << true;
        QTest::newRow("reported, button held") << true << true;
    }

    void movesARefusedNarrowingAfterTheQuietTime()
    {
        QFETCH(bool, reported);
        QFETCH(bool, held);
        SimulatedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        SimulatedTimers timers(clock);
        StubbornWindows windows;
        WindowReserver reserver(&windows, timers, clock, [] { return Strip; });
        const int quiet = int(WindowReserver::quietTime.count());

        reserver.start();
        QCOMPARE(windows.requests.size(), 1);
        QCOMPARE(windows.requests.first(), QRect(50, 100, 1790, 300)); // asked to end at the strip
        QVERIFY(windows.window.frame.intersects(Strip));

        windows.held = held;
        if (reported) {
            timers.advance(quiet / 2);
            Q_EMIT windows.windowsChanged({ windows.window.id });
        }
        timers.advance(quiet - 1);
        QCOMPARE(windows.requests.size(), 1);
        timers.advance(1);
        QCOMPARE(windows.requests.size(), held ? 1 : 2);
        if (held) {
            timers.advance(10 * quiet);
            QCOMPARE(windows.requests.size(), 1);
            windows.held = false;
            timers.advance(quiet);
            QCOMPARE(windows.requests.size(), 2);
        }
        QCOMPARE(windows.requests.last(), QRect(Strip.left() - 1800, 100, 1800, 300));
        QVERIFY(!windows.window.frame.intersects(Strip));
        QCOMPARE(timers.pending(), 0);
    }
};

} // namespace tst_reserverpasses

QTEST_GUILESS_MAIN(tst_reserverpasses::TestReserverPasses)
#include "tst_reserverpasses.moc"
