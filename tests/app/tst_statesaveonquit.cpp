#include "KolvexaProcess.h"
#include "TestPaths.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"
#include "vdir/VdirCalendarStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tst_statesaveonquit {

namespace {

constexpr int startTimeoutMs = 60'000;
// An orderly end of the sanitized program on a loaded machine, far below what reading the heavy
// calendar folder takes.
constexpr int quitTimeoutMs = 20'000;

using KolvexaProcess::instanceOnBus;

} // namespace

class TestStateSaveOnQuit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;

    QString statePath() const { return m_home.filePath(u"data/Kolvexa/state.json"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        const auto environment = KolvexaProcess::environment(m_home);
        if (!environment)
            QSKIP("needs the test display (run through scripts/test)");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        QVERIFY(!instanceOnBus());
        m_environment = *environment;
    }

    void shouldLeaveTheUsersStateSavedAndWholeWhenTerminated()
    {
        // given: a state file the user already has, with one open task
        StoredState document;
        document.settings.onboardingDone = true;
        OpenTask task;
        task.id = u"tax-return"_s;
        task.title = u"Steuererklärung"_s;
        document.openTasks.append(task);
        QVERIFY(!JSONStore::writeAtomically(statePath(), JSONStore::encode(document).bytes));

        // when: the program runs with it and the session ends it with SIGTERM
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceOnBus(), startTimeoutMs);
        QElapsedTimer quitting;
        quitting.start();
        program.terminate();
        QVERIFY(program.waitForFinished(startTimeoutMs));
        qInfo("the program ended %lld ms after SIGTERM", quitting.elapsed());

        // then: it quit in order, and the file is whole JSON that still holds the task
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QFile file(statePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument saved = QJsonDocument::fromJson(file.readAll(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const StoredState loaded = StoredState::fromJson(saved.object(), QDateTime::currentDateTimeUtc());
        QCOMPARE(loaded.openTasks.size(), 1);
        QCOMPARE(loaded.openTasks.first().id, u"tax-return"_s);
        QVERIFY(loaded.settings.onboardingDone);
        // Nothing was set aside as damaged.
        QCOMPARE(QDir(m_home.filePath(u"data/Kolvexa"_s)).entryList({ u"state.corrupt-*"_s }), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!instanceOnBus(), 10'000);
    }

    // The session ends the program while it reads a calendar folder whose files keep libical
    // busy for seconds in each single call, with a pipe behind a link at the end that no one
    // writes to: quitting waits for none of it, and the state is saved.
    void shouldQuitAndSaveWhileACalendarReadIsUnderWay()
    {
        // given: the user's state with one task, and a calendar folder of such files
        QDir(m_home.filePath(u"data/Kolvexa"_s)).removeRecursively();
        StoredState document;
        document.settings.onboardingDone = true;
        OpenTask task;
        task.id = u"tax-return"_s;
        task.title = u"Steuererklärung"_s;
        document.openTasks.append(task);
        QVERIFY(!JSONStore::writeAtomically(statePath(), JSONStore::encode(document).bytes));
        const QString work = m_home.filePath(u"calendars/work"_s);
        QVERIFY(QDir().mkpath(work));
        // The later starts read no calendar.
        const auto forget = qScopeGuard([this] {
            QFile::remove(m_home.filePath(u"config/Kolvexa/Kolvexa.conf"_s));
            QDir(m_home.filePath(u"calendars"_s)).removeRecursively();
        });
        QByteArray every = "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=";
        const auto upTo = [](int first, int last) {
            QByteArrayList values;
            for (int i = first; i <= last; ++i)
                values.append(QByteArray::number(i));
            return values.join(',');
        };
        every += upTo(1, 31) + ";BYHOUR=" + upTo(0, 23) + ";BYMINUTE=" + upTo(0, 59) + ";BYSECOND=" + upTo(0, 59);
        for (int i = 0; i < 20; ++i) {
            QFile file(work + u"/heavy-%1.ics"_s.arg(i, 2, 10, QChar(u'0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:heavy-"
                + QByteArray::number(i)
                + "\r\nDTSTAMP:20200101T000000Z\r\nDTSTART;TZID=Europe/Berlin:20200101T000000\r\n" + every
                + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
        const QString pipe = m_home.filePath(u"pipe"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(pipe, work + u"/zz-pipe.ics"_s));
        {
            QSettings settings(m_home.filePath(u"config/Kolvexa/Kolvexa.conf"_s), QSettings::IniFormat);
            settings.setValue(VdirCalendarStore::eventsFolderKey, m_home.filePath(u"calendars"_s));
            settings.setValue(VdirCalendarStore::todosFolderKey, QString()); // never asked for
        }
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(work).constData(), IN_OPEN) >= 0);

        // when: the program has begun to read the folder and the session ends it
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(program.waitForStarted());
        QDeadlineTimer reading(startTimeoutMs);
        bool opened = false;
        while (!opened && !reading.hasExpired()) {
            pollfd ready { watch, POLLIN, 0 };
            if (::poll(&ready, 1, int(std::min<qint64>(reading.remainingTime(), 1000))) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                opened = opened || (event->len > 0 && QByteArray(event->name).startsWith("heavy-"));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        QVERIFY(opened);
        QElapsedTimer quitting;
        quitting.start();
        program.terminate();

        // then: it ended in order long before the read could have, with the task saved
        QVERIFY(program.waitForFinished(quitTimeoutMs));
        qInfo("the program ended %lld ms after SIGTERM", quitting.elapsed());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const auto loaded = JSONStore(statePath()).load(QDateTime::currentDateTimeUtc());
        QVERIFY(loaded.state);
        QCOMPARE(loaded.state->openTasks.size(), 1);
        QCOMPARE(loaded.state->openTasks.first().id, u"tax-return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!instanceOnBus(), 10'000);
    }

    // A damaged file meets a kill in the first moments of the start, as a crash or a power cut
    // would: whenever it comes, a state file is there and the user's tasks are in it.
    void shouldKeepAStateFileWhenKilledWhileStartingOnADamagedFile_data()
    {
        QTest::addColumn<int>("afterMs");
        for (const int ms : { 0, 150, 250, 350, 600 })
            QTest::addRow("%d ms", ms) << ms;
    }
    void shouldKeepAStateFileWhenKilledWhileStartingOnADamagedFile()
    {
        QFETCH(int, afterMs);
        // given: the file of a user who has onboarded, with one task of a category unknown here
        const QString folder = m_home.filePath(u"data/Kolvexa"_s);
        QDir(folder).removeRecursively();
        StoredState document;
        document.settings.onboardingDone = true;
        OpenTask task;
        task.id = u"tax-return"_s;
        task.title = u"Steuererklärung"_s;
        task.category = Category::Sales;
        document.openTasks.append(task);
        OpenTask other = task;
        other.id = u"call"_s;
        other.category = Category::Focus;
        document.openTasks.append(other);
        QByteArray damaged = JSONStore::encode(document).bytes;
        damaged.replace("\"category\": \"sales\"", "\"category\": \"juggling\"");
        QVERIFY(!JSONStore::writeAtomically(statePath(), damaged));

        // when: the program starts on it and is killed a moment later
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(program.waitForStarted());
        QThread::msleep(afterMs);
        program.kill();
        QVERIFY(program.waitForFinished(startTimeoutMs));

        // then: the state file is there, either still the damaged one or the salvaged document,
        // and the next start finds the task that could be read and no onboarding
        QVERIFY(QFileInfo(statePath()).isFile());
        const auto loaded = JSONStore(statePath()).load(QDateTime::currentDateTimeUtc());
        QVERIFY(loaded.state);
        QVERIFY(loaded.state->settings.onboardingDone);
        QStringList ids;
        for (const OpenTask &kept : loaded.state->openTasks)
            ids.append(kept.id);
        QVERIFY2(ids.contains(u"call"_s), qPrintable(ids.join(u',')));
        QTRY_VERIFY_WITH_TIMEOUT(!instanceOnBus(), 10'000);
    }
};

} // namespace tst_statesaveonquit

QTEST_GUILESS_MAIN(tst_statesaveonquit::TestStateSaveOnQuit)
#include "tst_statesaveonquit.moc"
