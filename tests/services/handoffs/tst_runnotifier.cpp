#include "PrivateBus.h"
#include "XServer.h"
#include "handoffs/RunNotifier.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_runnotifier {

namespace {

const QDateTime notifierNow(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// A run of an hour that finished five minutes ago.
AgentRun notifierRun(const QString &id, const QString &project = u"/home/u/app"_s)
{
    AgentRun run;
    run.id = id;
    run.project = project;
    run.startedAt = notifierNow.addSecs(-3900);
    run.finishedAt = notifierNow.addSecs(-300);
    run.lastActivity = *run.finishedAt;
    return run;
}

QString notifierText(const QString &key, const QVariantList &arguments)
{
    return arguments.isEmpty() ? key : key + u' ' + arguments.first().toString();
}

} // namespace

class TestRunNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAnnounceEachRunOnce()
    {
        QTemporaryDir folder;
        QSettings defaults(folder.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        defaults.setValue(QLatin1StringView(RunNotifier::announcedKey),
            QVariantMap { { u"old"_s, double(notifierNow.addSecs(-43200).toSecsSinceEpoch()) },
                { u"recent"_s, double(notifierNow.addSecs(-43199).toSecsSinceEpoch()) } });
        RunNotifier::Options options;
        options.dryRun = true;
        options.defaults = &defaults;
        options.texts = notifierText;
        RunNotifier notifier(options);

        // Nothing due: nothing pruned or written.
        notifier.check({ notifierRun(u"recent"_s) }, notifierNow, false);
        QCOMPARE(notifier.announced().size(), 2);

        QTest::ignoreMessage(QtInfoMsg, "Kolvexa dry run: would announce finished run app");
        QTest::ignoreMessage(QtInfoMsg, "Kolvexa dry run: would announce finished run runs.codex");
        AgentRun codex = notifierRun(u"c1"_s, QString());
        codex.source = AgentSource::Codex;
        notifier.check({ notifierRun(u"r1"_s), codex }, notifierNow, false);
        QCOMPARE(QSet<QString>(notifier.announced().keyBegin(), notifier.announced().keyEnd()),
            (QSet<QString> { u"recent"_s, u"r1"_s, u"c1"_s }));

        // A new start knows them and posts nothing again.
        RunNotifier again(options);
        again.check({ notifierRun(u"r1"_s) }, notifierNow.addSecs(60), false);
        QCOMPARE(again.announced().value(u"r1"_s), notifierNow);

        // A value of another shape reads as no announcement at all.
        defaults.setValue(QLatin1StringView(RunNotifier::announcedKey),
            QVariantMap { { u"r1"_s, u"1772452800"_s }, { u"r2"_s, 1772452800.0 } });
        QVERIFY(RunNotifier(options).announced().isEmpty());

        // Without touching files nothing is read or kept.
        options.persists = false;
        RunNotifier sample(options);
        QVERIFY(sample.announced().isEmpty());
    }

    void shouldOpenTheDayOnlyForTheServersClick()
    {
        // A display of its own: on the shared one, windows of tests running beside it could lie over
        // the bubble and take the click.
        const XServer display;
        QVERIFY(display.isRunning());
        QTemporaryDir folder;
        const PrivateBus bus(folder);
        QVERIFY(!bus.address().isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"DISPLAY"_s, display.display());
        environment.insert(u"HOME"_s, folder.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
        QProcess server;
        server.setProcessEnvironment(environment);
        server.start(u"/usr/lib/notification-daemon/notification-daemon"_s, {});
        QVERIFY(server.waitForStarted());
        const auto stopServer = qScopeGuard([&] {
            server.terminate();
            server.waitForFinished();
        });

        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), u"notifier-test"_s);
        const auto closeConnection = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"notifier-test"_s); });
        QTRY_VERIFY_WITH_TIMEOUT(
            connection.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s).value(), 20000);

        int opened = 0;
        RunNotifier::Options options;
        options.bus = connection;
        options.persists = false;
        options.texts = notifierText;
        options.openToday = [&opened] { ++opened; };
        RunNotifier notifier(options);
        notifier.start();
        QTRY_VERIFY_WITH_TIMEOUT(notifier.offersActions(), 20000);
        QSignalSpy posted(&notifier, &RunNotifier::posted);
        notifier.check({ notifierRun(u"r1"_s) }, notifierNow, true);
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, 20000);
        const uint id = posted.first().first().toUInt();

        // Another program on the bus sends the server's signal for our notification.
        QDBusConnection forger = QDBusConnection::connectToBus(bus.address(), u"notifier-forger"_s);
        const auto closeForger = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"notifier-forger"_s); });
        QDBusMessage forged = QDBusMessage::createSignal(
            u"/org/freedesktop/Notifications"_s, u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
        forged << id << u"default"_s;
        QVERIFY(forger.send(forged));
        QTest::qWait(500);
        QCOMPARE(opened, 0);

        // A click on the server's bubble: the server sends the default action.
        QProcess click;
        click.setProcessEnvironment(environment);
        click.start(u"sh"_s,
            { u"-c"_s,
                u"w=$(xdotool search --sync --onlyvisible --class notification-daemon | head -n 1) && "
                "xdotool mousemove --window \"$w\" 20 20 click 1"_s });
        QVERIFY(click.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 20000);
    }
};

} // namespace tst_runnotifier

QTEST_GUILESS_MAIN(tst_runnotifier::TestRunNotifier)
#include "tst_runnotifier.moc"
