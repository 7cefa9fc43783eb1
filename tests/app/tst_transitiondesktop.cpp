#include "DesktopTools.h"
#include "KolvexaProcess.h"
#include "PrivateBus.h"
#include "ProgramHome.h"
#include "TestPaths.h"
#include "XServer.h"
#include "model/DayKey.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"
#include "support/Calendar.h"
#include "transitions/TransitionMemory.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_transitiondesktop {

using namespace DesktopTools;

namespace {

constexpr int startTimeoutMs = 60'000;

const QString LeftHalf = u"1280/338x1080/285+0+0"_s;
const QString RightHalf = u"1280/338x1080/285+1280+0"_s;
const QSet<QRect> bothMonitors { QRect(0, 0, 1280, 1080), QRect(1280, 0, 1280, 1080) };

const QString blockedId = u"org.example.Blocked"_s;
const QString blockedClass = u"KolvexaBlocked"_s;

// The frames of the program's windows that stay above all others and fill a monitor's height and
// most of its width: its overlays. The status pill floats above the others too, but is only a
// bar, and the sidebar only a strip.
QSet<QRect> overlaysOf(qint64 pid)
{
    QSet<QRect> frames;
    const QList<quint32> clients = windowList(rootProperty(u"_NET_CLIENT_LIST"_s));
    for (const quint32 window : clients) {
        if (!windowProperty(window, u"_NET_WM_PID"_s).endsWith(u" = "_s + QString::number(pid)))
            continue;
        if (!windowProperty(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE"_s))
            continue;
        const QRect frame = rootGeometry(window);
        if (frame.height() >= 1080 && frame.width() >= 1000)
            frames.insert(frame);
    }
    return frames;
}

bool isIconic(quint32 window)
{
    return windowProperty(window, u"WM_STATE"_s).contains(u"Iconic"_s);
}

} // namespace

// The whole program on a desktop of two monitors (Xvfb, openbox) beside a blocked xterm: the
// evening lock hides the application and covers both monitors, a dry run only says what it would
// hide, the why-prompt covers both monitors when the user comes back after checking out, a
// block's start screen closes with Escape, the rituals cover both monitors until the lock is
// closed, and the Feierabend screen's preview comes in a window of its own.
class TestTransitionDesktop : public QObject
{
    Q_OBJECT

    XServer m_server;
    QTemporaryDir m_folder;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ProgramHome> m_home;
    std::unique_ptr<Terminal> m_blocked;
    std::unique_ptr<QProcess> m_program;

    // The user's data as the program will find it: onboarded, every day a workday, the xterm's
    // application blocked after work.
    void writeState(int workEnd)
    {
        StoredState document;
        document.settings.onboardingDone = true;
        document.settings.dailyCheckIn = false;
        document.settings.workEnd = workEnd;
        document.settings.workdays = { 1, 2, 3, 4, 5, 6, 7 };
        document.settings.blockedBundleIDs = { blockedId };
        document.settings.lockCodingTools = false;
        QVERIFY(!JSONStore::writeAtomically(
            m_home->filePath(u"data/Kolvexa/state.json"_s), JSONStore::encode(document).bytes));
    }

    // What the engine remembers of today, as a finished evening leaves it: checked out and the
    // Feierabend screen put away.
    void writeCheckedOutEvening()
    {
        const Calendar calendar(QTimeZone::systemTimeZone());
        const QDateTime now = QDateTime::currentDateTime();
        TransitionMemory memory;
        memory.day = DayKey::string(now, calendar);
        memory.checkedOutAt = now;
        memory.feierabendScreenDismissed = true;
        QSettings defaults(m_home->filePath(u"config/Kolvexa/Kolvexa.conf"_s), QSettings::IniFormat);
        defaults.setValue(
            u"transition.memory"_s, QJsonDocument(memory.toJson().toObject()).toJson(QJsonDocument::Compact));
        defaults.sync();
        QCOMPARE(defaults.status(), QSettings::NoError);
    }

    void startProgram(const QStringList &arguments)
    {
        // Only the entry written here may name an xterm.
        const QProcessEnvironment environment = m_home->environment(m_server.display(), m_bus->address());
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(environment);
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->start(testPath(KOLVEXA_BINARY), arguments);
        QVERIFY(m_program->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(KolvexaProcess::instanceOnBus(), startTimeoutMs);
    }

    // The sample day at 10:40 in a dry run. Its check-in is still due, and the engine's reminder
    // would take the screen from a scene's screen whenever a tick finds the user at the desk; it
    // stays away while the day window shows the check-in pane.
    void startSampleDay()
    {
        startProgram({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s, u"-kolvexaClock"_s, u"10:40"_s,
            u"-kolvexaInitialPane"_s, u"checkIn"_s });
    }

    QString programOutput()
    {
        m_output += QString::fromLocal8Bit(m_program->readAllStandardOutput());
        return m_output;
    }
    QString m_output;

    void sendScene(const QString &word)
    {
        QDBusMessage scene = QDBusMessage::createSignal(u"/any"_s, u"com.zelmo.kolvexa.test"_s, u"scene"_s);
        scene << word;
        QVERIFY(QDBusConnection::sessionBus().send(scene));
    }

    QStringList visibleWindows(qint64 pid)
    {
        return run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) })
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Whether the day window is up: the start-up that listens for scenes is over then. The sidebar's
    // strip and the status pill may come before it.
    bool dayWindowUp(qint64 pid)
    {
        const QStringList windows = visibleWindows(pid);
        return std::any_of(windows.begin(), windows.end(), [](const QString &window) {
            const QRect frame = rootGeometry(window.toUInt());
            return frame.width() >= 400 && frame.height() >= 300;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_folder.isValid());
        m_bus = std::make_unique<PrivateBus>(m_folder);
        QVERIFY(!m_bus->address().isEmpty());
        // Before anything in this process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        setMonitors({ LeftHalf, RightHalf });
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
    }

    void init()
    {
        m_home = std::make_unique<ProgramHome>();
        QVERIFY(m_home->make({ u"data/Kolvexa"_s }));
        writeFile(m_home->filePath(u"data/applications/"_s + blockedId + u".desktop"_s),
            "[Desktop Entry]\nType=Application\nName=Blocked\nStartupWMClass=" + blockedClass.toUtf8() + "\n");
        m_output.clear();

        m_blocked = std::make_unique<Terminal>(QStringList { u"-class"_s, blockedClass });
        QVERIFY(m_blocked->waitForWindow(blockedClass) != 0);
        QVERIFY(!isIconic(m_blocked->window()));
    }

    void cleanup()
    {
        if (m_program) {
            m_program->terminate();
            QVERIFY(m_program->waitForFinished(startTimeoutMs));
            QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
            QCOMPARE(m_program->exitCode(), 0);
            m_program.reset();
            QTRY_VERIFY_WITH_TIMEOUT(!KolvexaProcess::instanceOnBus(), 10'000);
        }
        m_blocked.reset();
    }

    void shouldHideTheBlockedApplicationAndAskForTheCheckOutOnBothMonitorsAfterWork()
    {
        // given: work ended a minute ago by the real clock, which a normal run goes by
        const int minute = QTime::currentTime().msecsSinceStartOfDay() / 60'000;
        if (minute < 2 || minute > 1436)
            QSKIP("the real clock is too near midnight for an evening lock to hold through the test");
        writeState(minute - 1);

        // when: the program starts
        startProgram({});

        // then: the blocked xterm goes to an icon and the check-out covers each monitor
        QTRY_VERIFY_WITH_TIMEOUT(isIconic(m_blocked->window()), startTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(m_program->processId()), bothMonitors, startTimeoutMs);
    }

    void shouldOnlySayWhatItWouldHideInADryRun()
    {
        // given: work ends at 17:00 and the test clock says 17:05
        writeState(17 * 60);

        // when: a dry run starts
        startProgram({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"17:05"_s });

        // then: the check-out covers each monitor, and the xterm is only named, never hidden
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(m_program->processId()), bothMonitors, startTimeoutMs);
        const QString line = u"Kolvexa dry run: would hide "_s + blockedId;
        QTRY_VERIFY_WITH_TIMEOUT(programOutput().contains(line), startTimeoutMs);
        QVERIFY(!isIconic(m_blocked->window()));
    }

    void shouldCloseABlocksStartScreenOnEveryMonitorWithEscape()
    {
        // given: a dry run of the sample day at 10:40, with nothing shown over the day window
        startSampleDay();
        const qint64 pid = m_program->processId();
        // The day window is up, so the start-up that listens for scenes is over.
        QTRY_VERIFY_WITH_TIMEOUT(dayWindowUp(pid), startTimeoutMs);
        QCOMPARE(overlaysOf(pid), QSet<QRect>());

        // when: a scene starts the block "quesk" (no must-do)
        QDBusMessage scene = QDBusMessage::createSignal(u"/any"_s, u"com.zelmo.kolvexa.test"_s, u"scene"_s);
        scene << u"blockStart:quesk"_s;
        QVERIFY(QDBusConnection::sessionBus().send(scene));

        // then: its start screen covers each monitor
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), bothMonitors, startTimeoutMs);

        // when: Escape is pressed until the screen goes; it counts from the third of the screen's
        // thirty seconds on, so the screen must go well before its count would close it
        bool closed = false;
        for (int attempt = 0; attempt < 15 && !closed; ++attempt) {
            run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
            closed = QTest::qWaitFor([&] { return overlaysOf(pid).isEmpty(); }, 1000);
        }

        // then: no overlay is left on either monitor
        QVERIFY(closed);
    }

    void shouldShowTheRitualsOnBothMonitorsUntilTheLockIsClosed()
    {
        // given: a dry run at 10:40 of a user without the daily check-in, whose work ends at 17:00:
        // the engine's own ticks have nothing to present then, so every screen below is the
        // scene's (on the sample day the check-in is still due, and its reminder would take the
        // screen whenever a tick finds the user at the desk)
        writeState(17 * 60);
        startProgram({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"10:40"_s });
        const qint64 pid = m_program->processId();
        QTRY_VERIFY_WITH_TIMEOUT(dayWindowUp(pid), startTimeoutMs);
        QCOMPARE(overlaysOf(pid), QSet<QRect>());

        for (const QString &ritual : { u"checkInFull"_s, u"checkoutFull"_s }) {
            // when: a scene asks for the ritual; it comes after two seconds and stays twelve
            sendScene(ritual);

            // then: it covers each monitor
            QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), bothMonitors, startTimeoutMs);

            // when: the lock is closed, the overlay goes well before its own count would end it
            sendScene(u"closeLock"_s);
            QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), QSet<QRect>(), 8'000);
        }
    }

    // The frames of the day window while it is mapped: a window of the program that stays in
    // the ordinary layer and is larger than the sidebar's strip and the status pill.
    QList<QRect> dayWindowFrames(qint64 pid)
    {
        QList<QRect> frames;
        const QStringList windows = visibleWindows(pid);
        for (const QString &window : windows) {
            const QRect frame = rootGeometry(window.toUInt());
            if (frame.width() >= 400 && frame.height() >= 300
                && !windowProperty(window.toUInt(), u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE"_s))
                frames.append(frame);
        }
        return frames;
    }

    void shouldPutTheDayWindowAwayUnderARitualAndBringItBackWhereItWas()
    {
        // given: a dry run at 10:40 of a user without the daily check-in (no screen of the
        // engine's own comes), the day window up, and the user typing in the xterm
        writeState(17 * 60);
        startProgram({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"10:40"_s });
        const qint64 pid = m_program->processId();
        QTRY_VERIFY_WITH_TIMEOUT(dayWindowFrames(pid).size() == 1, startTimeoutMs);
        const QList<QRect> dayWindow = dayWindowFrames(pid);
        run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, QString::number(m_blocked->window()) });
        QTRY_COMPARE(activeWindow(), m_blocked->window());

        // when: the check-in ritual covers both monitors
        sendScene(u"checkInFull"_s);
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), bothMonitors, startTimeoutMs);

        // then: nothing of the day window is left mapped beneath it
        QTRY_COMPARE(dayWindowFrames(pid), QList<QRect>());

        // when: the lock is closed and the ritual goes
        sendScene(u"closeLock"_s);
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), QSet<QRect>(), 8'000);

        // then: the day window is back where it was, and the xterm has the keyboard again
        QTRY_COMPARE_WITH_TIMEOUT(dayWindowFrames(pid), dayWindow, startTimeoutMs);
        QTRY_COMPARE(activeWindow(), m_blocked->window());
    }

    void shouldPreviewTheFeierabendScreenInAWindowOfItsOwn()
    {
        // given: a dry run of the sample day at 10:40, the day window up and nothing over it
        startSampleDay();
        const qint64 pid = m_program->processId();
        QTRY_VERIFY_WITH_TIMEOUT(dayWindowUp(pid), startTimeoutMs);
        QCOMPARE(overlaysOf(pid), QSet<QRect>());

        // when: the Feierabend screen is previewed
        const QStringList windowsBefore = visibleWindows(pid);
        sendScene(u"feierabendPreview"_s);

        // then: it comes in a window of its own (wider than the status pill, which may come and
        // go meanwhile) that is no overlay: it neither stays above all others nor covers a
        // monitor
        quint32 preview = 0;
        const auto previewShown = [&] {
            const QStringList windows = visibleWindows(pid);
            for (const QString &window : windows) {
                if (!windowsBefore.contains(window) && rootGeometry(window.toUInt()).width() > 400
                    && !overlaysOf(pid).contains(rootGeometry(window.toUInt()))) {
                    preview = window.toUInt();
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(previewShown(), startTimeoutMs);
        QVERIFY(!windowProperty(preview, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE"_s));
    }

    void shouldAskWhyOnBothMonitorsWhenTheUserComesBackAfterCheckingOut()
    {
        // given: the evening lock holds (work ended at 17:00, the test clock says 17:05), the
        // user checked out and put the Feierabend screen away; no blocked application is in front
        m_blocked.reset();
        writeState(17 * 60);
        writeCheckedOutEvening();
        startProgram({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"17:05"_s });
        const qint64 pid = m_program->processId();
        QTRY_VERIFY_WITH_TIMEOUT(dayWindowUp(pid), startTimeoutMs);
        QCOMPARE(overlaysOf(pid), QSet<QRect>());

        // when: a scene brings the user back to the screen
        sendScene(u"why"_s);

        // then: the why-prompt covers each monitor, and closing the lock puts it away
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), bothMonitors, startTimeoutMs);
        sendScene(u"closeLock"_s);
        QTRY_COMPARE_WITH_TIMEOUT(overlaysOf(pid), QSet<QRect>(), 10'000);
    }
};

} // namespace tst_transitiondesktop

QTEST_GUILESS_MAIN(tst_transitiondesktop::TestTransitionDesktop)
#include "tst_transitiondesktop.moc"
