#include "dbus/LogindWake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_logindwake {

namespace {

QDBusMessage prepareForSleep(bool sleeping)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s);
    signal << sleeping;
    return signal;
}

} // namespace

// Hears every PrepareForSleep on the connection under test, whoever sent it, so a test knows
// when a signal has been handled there.
class WakeSignalProbe : public QObject
{
    Q_OBJECT

public:
    int heard = 0;

public Q_SLOTS:
    void onPrepareForSleep(bool) { ++heard; }
};

// Waking from sleep on a private bus that stands in for the system bus: a stand-in logind owns
// "org.freedesktop.login1", another client does not.
class TestLogindWake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        m_owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"login1-stand-in"_s);
        m_stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"stranger"_s);
        QVERIFY(m_owner.registerService(u"org.freedesktop.login1"_s));
        QVERIFY(QDBusConnection::sessionBus().connect(QString(), u"/org/freedesktop/login1"_s,
            u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, &m_probe, SLOT(onPrepareForSleep(bool))));
        // The probe's match rule goes to the bus without waiting for its answer, and the bus may
        // route the stand-in's first signal before it: a call on the same connection is answered
        // only after the bus has taken the rule, so every signal sent from now on is heard.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.login1"_s));
        m_wake = std::make_unique<LogindWake>(QDBusConnection::sessionBus());

        // The watcher learns the owner without blocking; the owner's wake signals count from then on.
        QSignalSpy woke(m_wake.get(), &LogindWake::woke);
        int sent = 0;
        QVERIFY(QTest::qWaitFor([&] {
            if (!woke.isEmpty())
                return true;
            m_owner.send(prepareForSleep(false));
            ++sent;
            return woke.wait(200);
        }));
        QTRY_COMPARE(m_probe.heard, sent);
    }

    void shouldWakeOnlyForTheOwnersEndOfSleep_data()
    {
        QTest::addColumn<bool>("fromOwner");
        QTest::addColumn<bool>("sleeping");
        QTest::addColumn<int>("wakes");
        QTest::newRow("owner, waking") << true << false << 1;
        QTest::newRow("owner, going to sleep") << true << true << 0;
        QTest::newRow("another client, waking") << false << false << 0;
        QTest::newRow("another client, going to sleep") << false << true << 0;
    }

    void shouldWakeOnlyForTheOwnersEndOfSleep()
    {
        QFETCH(bool, fromOwner);
        QFETCH(bool, sleeping);
        QFETCH(int, wakes);
        QSignalSpy woke(m_wake.get(), &LogindWake::woke);
        const int heardBefore = m_probe.heard;

        (fromOwner ? m_owner : m_stranger).send(prepareForSleep(sleeping));

        // The probe shares the connection, so once it has heard the signal the watcher has too.
        QTRY_COMPARE(m_probe.heard, heardBefore + 1);
        QCOMPARE(woke.count(), wakes);
    }

    void cleanupTestCase()
    {
        m_wake.reset();
        QDBusConnection::disconnectFromBus(u"login1-stand-in"_s);
        QDBusConnection::disconnectFromBus(u"stranger"_s);
    }

private:
    QDBusConnection m_owner { QString() };
    QDBusConnection m_stranger { QString() };
    WakeSignalProbe m_probe;
    std::unique_ptr<LogindWake> m_wake;
};

} // namespace tst_logindwake

QTEST_GUILESS_MAIN(tst_logindwake::TestLogindWake)

#include "tst_logindwake.moc"
