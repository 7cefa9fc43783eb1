#include "KolvexaProcess.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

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
        program.start(QStringLiteral(KOLVEXA_BINARY), {});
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
};

QTEST_GUILESS_MAIN(TestStateSaveOnQuit)
#include "tst_statesaveonquit.moc"
