/*
 * Starts the shell inside the test process and steers it with D-Bus signals, then reads the effect
 * back from its models as plain text. A second bus connection sends each signal, and a counter on
 * the session bus shows when it has arrived, so a check runs only after delivery. The shell, the
 * counter and the tally of sent signals are shared by the test functions, which build on the state
 * left by earlier ones. The last test replaces the dry run with a normal run and expects the same
 * signals to change nothing.
 */
#include "ShellFixture.h"
#include "model/DayKey.h"
#include "shell/ApplicationIcon.h"
#include "shell/MainWindowModel.h"
#include "sources/PlannerService.h"
#include "state/AppState.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_testhook {

namespace {

const QStringList sampleRun { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s };

// Gives the status of the first plan item with this id. An absent item yields the text "missing",
// so a comparison fails with a readable value.
QString itemStatus(AppState &state, const QString &id)
{
    for (const PlanItem &item : state.plan().items)
        if (item.id == id)
            return Json::rawValue(item.status);
    return u"missing"_s;
}

} // namespace

// Counts the test signals this process receives, so a test knows every signal it sent has been
// handed out, also to a program that ignores them.
class SignalCounter : public QObject
{
    Q_OBJECT

public:
    // Never reset: it runs on across the test functions and is compared with m_sent, which must
    // grow in step.
    int received = 0;

    // Empty service and path match any sender and any object path, which lets signals from both
    // the driver connection and dbus-send count. Returns false if one of the subscriptions failed.
    bool listen(QDBusConnection bus)
    {
        bool all = true;
        // The connect call stands left of && so that it still runs for the remaining members after
        // one has failed.
        for (const QString &member : { u"pane"_s, u"clock"_s, u"scene"_s })
            all = bus.connect(
                      QString(), QString(), u"com.zelmo.kolvexa.test"_s, member, this, SLOT(count(QDBusMessage)))
                && all;
        return all;
    }

public Q_SLOTS:
    void count(const QDBusMessage &) { ++received; }
};

class TestTestHook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Declared after m_config, so the shell is destroyed before the temporary folder is removed.
    std::unique_ptr<Shell> m_shell;
    // An unconnected placeholder until initTestCase assigns the real connection.
    QDBusConnection m_driver { QString() };
    SignalCounter m_counter;
    int m_sent = 0;

    // Emits a test signal from another connection of the same user, as a test driver would, and
    // waits until the bus has handed it out.
    void emitTestSignal(const QString &member, const QVariant &argument)
    {
        QDBusMessage message
            = QDBusMessage::createSignal(u"/com/zelmo/kolvexa/driver"_s, u"com.zelmo.kolvexa.test"_s, member);
        // An invalid QVariant stands for a signal with no argument at all, as in the row "scene
        // without a text".
        if (argument.isValid())
            message << argument;
        QVERIFY(m_driver.send(message));
        // Raised before the wait, since the counter must reach the new total. A failed check here
        // leaves only this helper; the calling test function goes on.
        ++m_sent;
        QTRY_COMPARE(m_counter.received, m_sent);
    }

    // Turns one aspect of the running shell into text, so that a single string column can hold the
    // expected value of every row. It looks the services up anew on each call and so keeps working
    // after m_shell is replaced.
    QString probe(const QString &what)
    {
        AppServices &services = m_shell->services();
        AppState &state = services.state();
        MainWindowModel &model = services.windowModel();
        if (what == "pane"_L1)
            return model.paneName();
        if (what == "section"_L1)
            return model.settingsSectionName();
        if (what == "bugReport"_L1)
            return model.bugReportOpen() ? u"open"_s : u"closed"_s;
        if (what == "source"_L1)
            return model.sourceInfoName();
        if (what == "event"_L1)
            return model.eventDetailsIDText();
        if (what == "tab"_L1)
            return model.routinesTabName();
        // Builds the time from the minute of the day: 21:55 is minute 1315, and 1315 * 60 seconds
        // after midnight prints as "21:55".
        if (what == "clock"_L1)
            return QTime(0, 0).addSecs(services.calendar().minuteOfDay(state.now()) * 60).toString(u"HH:mm"_s);
        if (what == "vertrieb"_L1)
            return itemStatus(state, u"vertrieb"_s);
        if (what == "items"_L1)
            return QString::number(state.plan().items.size());
        if (what == "tasks"_L1)
            return QString::number(state.openTasks().size());
        if (what == "routines"_L1)
            return QString::number(state.routines().size());
        if (what == "sick"_L1)
            return state.health().status.isSick() ? Json::rawValue(state.health().status.severity) : u"healthy"_s;
        if (what == "edge"_L1)
            return Json::rawValue(state.settings().sidebarEdge);
        // Matches no expected value in the table, so a mistyped probe name fails its row.
        return u"unknown probe"_s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        // Must be set before the shell starts, so that its configuration is looked up in the
        // temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Qt Quick takes the graphics API only before the first window is created.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_driver = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"test-driver"_s);
        QVERIFY(m_driver.isConnected());
        // Listening starts before the first signal goes out; one missed here would leave the
        // counter behind m_sent for good.
        QVERIFY(m_counter.listen(QDBusConnection::sessionBus()));
        m_shell = ShellFixture::start(sampleRun);
        QVERIFY(m_shell);
    }

    void cleanupTestCase()
    {
        m_shell.reset();
        QDBusConnection::disconnectFromBus(u"test-driver"_s);
    }

    // The rows run in order on one program, each after the ones above it.
    void shouldFollowTheTestSignalsOfASampleDryRun_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");

        const auto row = [](const char *name, const char *member, const QVariant &argument, const char *probe,
                             const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(member) << argument << QString::fromLatin1(probe)
                                << QString::fromLatin1(expected);
        };
        // Each name serves as row name, argument and expected pane. "today" comes last because the
        // two rows after the loop expect it as the pane that a rejected signal leaves in place.
        for (const char *pane :
            { "week", "routines", "linkedIn", "inbox", "settings", "checkIn", "onboarding", "today" })
            row(pane, "pane", QString::fromLatin1(pane), "pane", pane);
        row("pane with the wrong case", "pane", u"Week"_s, "pane", "today");
        row("pane without a text", "pane", 7, "pane", "today");
        row("clock", "clock", u"21:55"_s, "clock", "21:55");
        row("malformed clock", "clock", u"abc"_s, "clock", "21:55");
        row("settings section", "scene", u"settings:data"_s, "section", "data");
        row("bug report", "scene", u"bugReport"_s, "bugReport", "open");
        row("source info", "scene", u"source:google"_s, "source", "google");
        row("no such source", "scene", u"source:bogus"_s, "source", "");
        row("event details", "scene", u"event:content"_s, "event", "content");
        row("routines list", "scene", u"routines:list"_s, "tab", "routines");
        // Here "week" is a scene, not the pane of that name, and its effect is read from the
        // number of routines.
        row("progress history", "scene", u"week"_s, "routines", "5");
        row("done", "scene", u"done:vertrieb"_s, "vertrieb", "done");
        // The same word a second time takes the status back from "done" to "open", so this row
        // depends on the one above.
        row("done again", "scene", u"done:vertrieb"_s, "vertrieb", "open");
        row("dock", "scene", u"dock:left"_s, "edge", "left");
        row("scene without a text", "scene", QVariant(), "edge", "left");
        row("dense day", "scene", u"dense:overdue"_s, "tasks", "7");
        row("sick day", "scene", u"sick:richtig:frei"_s, "sick", "heavy");
        row("empty day", "scene", u"empty"_s, "items", "0");
        row("weather is not ours", "scene", u"weather:details"_s, "items", "0");
    }

    void shouldFollowTheTestSignalsOfASampleDryRun()
    {
        QFETCH(QString, member);
        QFETCH(QVariant, argument);
        QFETCH(QString, probe);
        QFETCH(QString, expected);

        emitTestSignal(member, argument);

        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->probe(probe), expected);
    }

    void shouldHearADriverThatLeftTheBusRightAfterSending()
    {
        // given dbus-send, which leaves the bus as soon as its signal is out
        QProcess dbusSend;
        // dbus-send takes interface and member as one dotted name; the part after the last dot,
        // "pane", is the member.
        dbusSend.start(u"dbus-send"_s,
            { u"--session"_s, u"--type=signal"_s, u"/any"_s, u"com.zelmo.kolvexa.test.pane"_s, u"string:inbox"_s });
        QVERIFY(dbusSend.waitForFinished());
        QCOMPARE(dbusSend.exitCode(), 0);
        // This signal bypasses emitTestSignal, so it is tallied by hand; otherwise later waits
        // would find the counter one ahead.
        ++m_sent;
        // then the program still follows it
        QTRY_COMPARE(m_counter.received, m_sent);
        QTRY_COMPARE(probe(u"pane"_s), u"inbox"_s);
    }

    void shouldMoveTheIconOnlyOnTheNextTick()
    {
        AppServices &services = m_shell->services();
        emitTestSignal(u"clock"_s, u"09:00"_s);
        // Brings the icon in line with 09:00 first, giving a known starting point whatever clock
        // the earlier tests left.
        services.tick();
        const auto workPhase = services.icon().shown();

        emitTestSignal(u"clock"_s, u"23:30"_s);
        QCOMPARE(probe(u"clock"_s), u"23:30"_s);
        QCOMPARE(services.icon().shown(), workPhase);

        services.tick();
        QVERIFY(services.icon().shown() != workPhase);
    }

    void shouldIgnoreTheTestSignalsOutsideADryRun()
    {
        // given a normal run, alone on the bus
        m_shell.reset();
        // Sample data without the dry-run switch; the driver connection and the counter carry on
        // from before.
        m_shell = ShellFixture::start({ u"-kolvexaSampleData"_s, u"yes"_s });
        QVERIFY(m_shell);
        // A normal run pulls the sources at start and replans; the state is compared after that.
        // The pass asks the keyring first, which the bus may have to start.
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->services().planner().status().lastRun.has_value(), 60000);
        // A last run may be recorded while a pass is still going, and a replan after the snapshot
        // would look like an effect of the signals.
        QTRY_VERIFY(!m_shell->services().planner().running());
        const StoredState before = m_shell->services().state().snapshot();
        const QString pane = probe(u"pane"_s);
        // A time far from the real one, which the program keeps showing.
        const QString elsewhen
            = QTime::fromString(probe(u"clock"_s), u"HH:mm"_s).addSecs(3 * 3600).toString(u"HH:mm"_s);
        // when
        emitTestSignal(u"pane"_s, u"week"_s);
        // QTime wraps at midnight, so a clock at 22:30 gives 01:30 and the two times differ at any
        // hour.
        emitTestSignal(u"clock"_s, elsewhen);
        for (const QString &word : { u"settings:data"_s, u"done:vertrieb"_s, u"empty"_s, u"week"_s })
            emitTestSignal(u"scene"_s, word);
        // then
        QCOMPARE(probe(u"pane"_s), pane);
        // Compared for difference only, because the real clock may move on by a minute during the
        // test.
        QVERIFY(probe(u"clock"_s) != elsewhen);
        QCOMPARE(m_shell->services().state().snapshot(), before);
        // The section is read from the window model, apart from the state snapshot;
        // "settings:data" would have made it "data".
        QCOMPARE(probe(u"section"_s), u"general"_s);
    }
};

} // namespace tst_testhook

KOLVEXA_SHELL_TEST_MAIN(tst_testhook::TestTestHook)
#include "tst_testhook.moc"
