#include "FakeWindowSystem.h"
#include "Scene.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>

using namespace Qt::StringLiterals;
namespace tst_idleframes {

using Scenes::Scene;

// The mascot breathes and overdue marks pulse all day; a window that is not on screen must
// not pay for them.
class IdleFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRenderNoFramesWhileTheWindowIsHidden()
    {
        Scene scene(u"IdleMascot.qml"_s, { 300, 200 });
        int frames = 0;
        connect(scene.window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        auto *mascot = scene.find<QQuickItem>(u"mascot"_s);
        auto *pulse = scene.find<QQuickItem>(u"pulse"_s);

        // Given a visible window whose mascot breathes: frames keep coming.
        QVERIFY(scene.show());
        QVERIFY(mascot->property("breathing").toBool());
        QVERIFY(pulse->property("animating").toBool());
        QTRY_VERIFY(frames > 5);

        // When the window is hidden,
        scene.window()->hide();
        QTRY_VERIFY(!mascot->property("breathing").toBool());
        frames = 0;
        const double breath = mascot->property("breath").toDouble();
        QTest::qWait(1500);

        // then nothing animates and no frame is rendered.
        QCOMPARE(frames, 0);
        QVERIFY(!pulse->property("animating").toBool());
        QCOMPARE(mascot->property("breath").toDouble(), breath);
        QCOMPARE(scene.find<QQuickItem>(u"overdueMark"_s)->opacity(), 1.0);

        // Shown again, it moves again.
        QVERIFY(scene.show());
        QVERIFY(mascot->property("breathing").toBool());
        QTRY_VERIFY(frames > 5);
    }

    // What the window tells its watch and what the desktop tells the policy decide together;
    // the real events that feed them are checked on an X desktop in tst_restingwindow.
    void shouldAnimateOnlyWhileWatchedAndPresent_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("pointerInside");
        QTest::addColumn<bool>("recentInput");
        QTest::addColumn<double>("idleSeconds");
        QTest::addColumn<bool>("screenSaver");
        QTest::addColumn<bool>("away");
        QTest::addColumn<bool>("live");

        QTest::newRow("active") << true << true << false << false << 0.0 << false << false << true;
        QTest::newRow("pointer over it") << true << false << true << false << 0.0 << false << false << true;
        QTest::newRow("touched within the grace time")
            << true << false << false << true << 0.0 << false << false << true;
        QTest::newRow("another window in front") << true << false << false << false << 0.0 << false << false << false;
        QTest::newRow("hidden, though active") << false << true << true << true << 0.0 << false << false << false;
        QTest::newRow("idle just short of away") << true << true << false << false << 59.9 << false << false << true;
        QTest::newRow("idle for a minute") << true << true << true << false << 60.0 << false << true << false;
        QTest::newRow("screen saver on") << true << true << true << true << 0.0 << true << true << false;
    }

    void shouldAnimateOnlyWhileWatchedAndPresent()
    {
        QFETCH(bool, visible);
        QFETCH(bool, active);
        QFETCH(bool, pointerInside);
        QFETCH(bool, recentInput);
        QFETCH(double, idleSeconds);
        QFETCH(bool, screenSaver);
        QFETCH(bool, away);
        QFETCH(bool, live);

        FakeWindowSystem windowSystem;
        windowSystem.idle = idleSeconds;
        AmbientPolicy policy(&windowSystem, nullptr);
        QSignalSpy awayChanges(&policy, &AmbientPolicy::awayChanged);
        policy.setScreenSaverActive(screenSaver);
        policy.checkAway();

        QCOMPARE(policy.away(), away);
        QCOMPARE(awayChanges.count(), away ? 1 : 0);
        const AmbientWatch::Facts facts { visible, active, pointerInside, recentInput };
        QCOMPARE(AmbientWatch::isLive(facts, policy.away()), live);
    }

    void shouldTakeInputInAWatchedWindowAsPresenceBeforeTheDesktopSaysSo()
    {
        // Given a user away by the desktop's idle time, with a window watched.
        FakeWindowSystem windowSystem;
        windowSystem.idle = 300;
        AmbientPolicy policy(&windowSystem, nullptr);
        QWindow window;
        QVERIFY(policy.watch(&window));
        policy.checkAway();
        QVERIFY(policy.away());

        // When a key is pressed in the window before the desktop's idle time has caught up,
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
        QCoreApplication::sendEvent(&window, &press);

        // then the user is present at once.
        QVERIFY(!policy.away());
    }
};

} // namespace tst_idleframes

QTEST_MAIN(tst_idleframes::IdleFramesTest)
#include "tst_idleframes.moc"
