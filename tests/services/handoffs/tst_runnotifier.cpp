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

// A display of its own, where a real notification server shows its bubbles (on the shared one,
// windows of tests running beside it could lie over a bubble and take the click), and a private
// bus for the server and the notifier.
struct NotifierDesktop
{
    const XServer display;
    QTemporaryDir folder;
    const PrivateBus bus { folder };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess server;
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), u"notifier-test"_s);
    int opened = 0;

    NotifierDesktop()
    {
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"DISPLAY"_s, display.display());
        environment.insert(u"HOME"_s, folder.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
    }
    ~NotifierDesktop()
    {
        server.terminate();
        server.waitForFinished();
        QDBusConnection::disconnectFromBus(u"notifier-test"_s);
    }
    bool ready() const { return display.isRunning() && !bus.address().isEmpty() && connection.isConnected(); }

    void startServer()
    {
        server.setProcessEnvironment(environment);
        server.start(u"/usr/lib/notification-daemon/notification-daemon"_s, {});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            connection.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s).value(), 20000);
    }

    RunNotifier::Options options()
    {
        RunNotifier::Options options;
        options.bus = connection;
        options.persists = false;
        options.texts = notifierText;
        options.openToday = [this] { ++opened; };
        return options;
    }

    // A click on the server's bubble, as the user gives it.
    void clickBubble()
    {
        QProcess click;
        click.setProcessEnvironment(environment);
        click.start(u"sh"_s,
            { u"-c"_s,
                u"w=$(xdotool search --sync --onlyvisible --class notification-daemon | head -n 1) && "
                "xdotool mousemove --window \"$w\" 20 20 click 1"_s });
        QVERIFY(click.waitForFinished(20000));
    }
};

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
        NotifierDesktop desktop;
        QVERIFY(desktop.ready());
        desktop.startServer();
        RunNotifier notifier(desktop.options());
        notifier.start();
        QTRY_VERIFY_WITH_TIMEOUT(notifier.offersActions(), 20000);
        QSignalSpy posted(&notifier, &RunNotifier::posted);
        notifier.check({ notifierRun(u"r1"_s) }, notifierNow, true);
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, 20000);
        const uint id = posted.first().first().toUInt();

        // Another program on the bus sends the server's signal for our notification.
        QDBusConnection forger = QDBusConnection::connectToBus(desktop.bus.address(), u"notifier-forger"_s);
        const auto closeForger = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"notifier-forger"_s); });
        QDBusMessage forged = QDBusMessage::createSignal(
            u"/org/freedesktop/Notifications"_s, u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
        forged << id << u"default"_s;
        QVERIFY(forger.send(forged));
        QTest::qWait(500);
        QCOMPARE(desktop.opened, 0);

        // A click on the server's bubble: the server sends the default action.
        desktop.clickBubble();
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened, 1, 20000);
    }

    // The notification server starts after the program, as it does when the desktop brings it up
    // on first use: its actions are learnt when it takes its name, and a click still opens the day.
    void shouldLearnTheActionsOfAServerThatStartsLater()
    {
        NotifierDesktop desktop;
        QVERIFY(desktop.ready());
        RunNotifier notifier(desktop.options());
        notifier.start();
        QVERIFY(!notifier.offersActions());
        desktop.startServer();
        QTRY_VERIFY_WITH_TIMEOUT(notifier.offersActions(), 20000);
        QSignalSpy posted(&notifier, &RunNotifier::posted);
        notifier.check({ notifierRun(u"r1"_s) }, notifierNow, true);
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, 20000);
        desktop.clickBubble();
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened, 1, 20000);
    }
};

} // namespace tst_runnotifier

QTEST_GUILESS_MAIN(tst_runnotifier::TestRunNotifier)
#include "tst_runnotifier.moc"
