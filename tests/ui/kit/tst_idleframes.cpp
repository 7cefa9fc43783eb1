#include "Scene.h"

using namespace Qt::StringLiterals;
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
};

QTEST_MAIN(IdleFramesTest)
#include "tst_idleframes.moc"
