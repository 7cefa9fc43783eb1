#include "KolvexaProcess.h"
#include "TestPaths.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace tst_statesaveonquit {

namespace {

constexpr int startTimeoutMs = 60'000;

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
        program.terminate();
        QVERIFY(program.waitForFinished(startTimeoutMs));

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
