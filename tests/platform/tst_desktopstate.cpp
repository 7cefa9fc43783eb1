#include "FakeDesktop.h"
#include "dbus/PortalMotionSetting.h"
#include "dbus/ScreenSaverState.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_desktopstate {

// Hears every signal of both interfaces on the connection under test, whoever sent it, so a
// test knows when all it sent have been handled there.
class SignalProbe : public QObject
{
    Q_OBJECT

public:
    int heard = 0;

public Q_SLOTS:
    void onSignal(const QDBusMessage &) { ++heard; }
};

// The desktop's screen saver and its wish for fewer animations, from stand-ins that own the
// desktop's names on a private session bus, with another client beside them that owns nothing.
class TestDesktopState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QVERIFY(m_desktop.start());
        m_stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"stranger"_s);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.connect(QString(), u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s,
            u"SettingChanged"_s, &m_probe, SLOT(onSignal(QDBusMessage))));
        QVERIFY(bus.connect(QString(), u"/org/freedesktop/ScreenSaver"_s, u"org.freedesktop.ScreenSaver"_s,
            u"ActiveChanged"_s, &m_probe, SLOT(onSignal(QDBusMessage))));
    }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(u"stranger"_s); }

    void shouldReadTheDesktopsMotionAndFollowItsChanges()
    {
        // Given a desktop that wants no animations.
        m_desktop.setAnimations(false);
        ++m_sent;
        PortalMotionSetting setting(QDBusConnection::sessionBus());
        QSignalSpy changed(&setting, &PortalMotionSetting::animationsEnabledChanged);
        QVERIFY(changed.wait());
        QVERIFY(!setting.animationsEnabled());

        // When another key of the same group changes, or another client claims a change,
        // nothing changes.
        m_desktop.bus().send(
            FakeDesktop::settingChanged(u"org.gnome.desktop.interface"_s, u"enable-hot-corners"_s, true));
        m_stranger.send(FakeDesktop::settingChanged(u"org.gnome.desktop.interface"_s, u"enable-animations"_s, true));
        m_sent += 2;
        QTRY_COMPARE(m_probe.heard, m_sent);
        QCOMPARE(changed.count(), 1);

        // When the desktop wants animations again, they are enabled.
        m_desktop.setAnimations(true);
        ++m_sent;
        QVERIFY(changed.wait());
        QVERIFY(setting.animationsEnabled());
    }

    void shouldFollowTheScreenSaverOfItsOwnerOnly()
    {
        // Given a screen saver that is on.
        m_desktop.setScreenSaverActive(true);
        ++m_sent;
        ScreenSaverState state(QDBusConnection::sessionBus());
        QSignalSpy changed(&state, &ScreenSaverState::activeChanged);
        QVERIFY(changed.wait());
        QVERIFY(state.active());

        // When another client claims it went off, nothing changes.
        m_stranger.send(FakeDesktop::activeChanged(false));
        ++m_sent;
        QTRY_COMPARE(m_probe.heard, m_sent);
        QVERIFY(state.active());

        // When the desktop's own screen saver goes off, it is off.
        m_desktop.setScreenSaverActive(false);
        ++m_sent;
        QVERIFY(changed.wait());
        QVERIFY(!state.active());
    }

private:
    FakeDesktop m_desktop;
    QDBusConnection m_stranger { QString() };
    SignalProbe m_probe;
    // The signals the tests sent so far; the probe hears each of them once.
    int m_sent = 0;
};

} // namespace tst_desktopstate

QTEST_GUILESS_MAIN(tst_desktopstate::TestDesktopState)

#include "tst_desktopstate.moc"
