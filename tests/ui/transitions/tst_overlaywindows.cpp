#include "FakeWindowSystem.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayWindows.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_overlaywindows {

namespace {

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestOverlayWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void shouldCoverEveryScreenAndTakeEscapeAndButtons()
    {
        // Given the controller's windows on an engine with the views.
        QQmlEngine engine;
        Texts texts { QLocale(u"en"_s) };
        texts.setLanguage(u"en"_s);
        Motion motion { nullptr };
        EngineObjects::of(engine).set(&texts).set(&motion);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        FakeWindowSystem windows;
        OverlayWindows host(windows);
        host.setEngine(&engine);
        OverlayController overlay(host, false);

        // When a screen with a countdown and an action is presented.
        int escapes = 0;
        int away = 0;
        Screen::Escalation screen;
        screen.item.title = u"Walk"_s;
        screen.onAway = [&] { ++away; };
        overlay.present(
            120, [&] { ++escapes; }, {}, screen);

        // Then one overlay per screen shows it, the first one has the keyboard.
        QCOMPARE(host.windows().size(), QGuiApplication::screens().size());
        QCOMPARE(windows.overlays.size(), QGuiApplication::screens().size());
        QQuickWindow *window = host.windows().first();
        QVERIFY(window->isVisible());
        QCOMPARE(windows.activations.size(), 1);
        QCOMPARE(windows.activations.first().first, window);
        QVERIFY(findItem(window->contentItem(), u"escalationScreen"_s));
        QCOMPARE(findItem(window->contentItem(), u"countdownLine"_s)->property("text").toString(), u"Grey in 120 s"_s);

        // Escape reaches the handler and goes nowhere else; a button runs its action.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(escapes, 1);
        QVERIFY(QMetaObject::invokeMethod(findItem(window->contentItem(), u"awayButton"_s), "clicked"));
        QCOMPARE(away, 1);

        // When it is hidden, the windows go.
        overlay.hide();
        QVERIFY(host.windows().isEmpty());
        QVERIFY(!window->isVisible());
    }

    void shouldSayWhetherItsWindowsHideTheWholeDesktop_data()
    {
        QTest::addColumn<bool>("composited");
        QTest::newRow("no compositor: the windows are opaque") << false;
        QTest::newRow("a compositor blends them over the desktop") << true;
    }

    void shouldSayWhetherItsWindowsHideTheWholeDesktop()
    {
        QFETCH(bool, composited);
        QQmlEngine engine;
        Texts texts { QLocale(u"en"_s) };
        texts.setLanguage(u"en"_s);
        Motion motion { nullptr };
        EngineObjects::of(engine).set(&texts).set(&motion);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        FakeWindowSystem windows;
        windows.composited = composited;
        OverlayWindows host(windows);
        host.setEngine(&engine);
        OverlayController overlay(host, false);
        QVERIFY(!host.coversDesktop());

        // When a screen is presented on every screen.
        Screen::Escalation screen;
        screen.item.title = u"Walk"_s;
        overlay.present(
            120, [] {}, {}, screen);

        // Then it hides the desktop unless a compositor blends it over.
        QCOMPARE(host.windows().size(), QGuiApplication::screens().size());
        QCOMPARE(host.coversDesktop(), !composited);

        // When the compositor comes or goes while it is up, the answer follows.
        windows.composited = !composited;
        Q_EMIT windows.compositingChanged();
        QCOMPARE(host.coversDesktop(), composited);

        // When it is hidden, nothing is covered.
        overlay.hide();
        QVERIFY(!host.coversDesktop());
    }
};

} // namespace tst_overlaywindows

QTEST_MAIN(tst_overlaywindows::TestOverlayWindows)
#include "tst_overlaywindows.moc"
