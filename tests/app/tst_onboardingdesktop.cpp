#include "DesktopTools.h"
#include "KolvexaProcess.h"
#include "PrivateBus.h"
#include "ProgramHome.h"
#include "TestPaths.h"
#include "XServer.h"

#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_onboardingdesktop {

using namespace DesktopTools;

namespace {

constexpr int startTimeoutMs = 60'000;

const QStringList dryRun { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"09:00"_s };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

void key(const QStringList &keys)
{
    run(u"xdotool"_s, QStringList { u"key"_s, u"--delay"_s, u"80"_s } + keys);
}

void type(const QString &text)
{
    run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"40"_s, text });
}

// The program's day window: its one visible window of at least 400 × 300 (the sidebar's panel is
// a narrow strip, the status pill a short bar), or 0 while it is not up yet.
quint32 dayWindowOf(const QString &pid)
{
    const QStringList ids
        = run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid }).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        qint64 width = 0;
        qint64 height = 0;
        const QStringList lines
            = run(u"xdotool"_s, { u"getwindowgeometry"_s, u"--shell"_s, id }).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith(u"WIDTH="_s))
                width = line.mid(6).toLongLong();
            else if (line.startsWith(u"HEIGHT="_s))
                height = line.mid(7).toLongLong();
        }
        if (width >= 400 && height >= 300)
            return id.toUInt();
    }
    return 0;
}

// The names of the top-level fields in which two state files differ, and both files, for a
// failure's message: the files are too long for QCOMPARE to show where they part.
QByteArray stateDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QJsonObject a = objectOf(actual);
    const QJsonObject e = objectOf(expected);
    QStringList names = a.keys() + e.keys();
    names.removeDuplicates();
    QStringList differing;
    for (const QString &name : std::as_const(names))
        if (a.value(name) != e.value(name))
            differing.append(name);
    return "fields that differ: " + differing.join(u", "_s).toUtf8() + "\nactual:\n"
        + QJsonDocument(a).toJson(QJsonDocument::Compact) + "\nexpected:\n"
        + QJsonDocument(e).toJson(QJsonDocument::Compact);
}

QStringList repeated(const QString &name, int times)
{
    QStringList keys;
    for (int i = 0; i < times; ++i)
        keys.append(name);
    return keys;
}

// The local minute of the day at which a plan item starts.
int startMinute(const QJsonObject &item)
{
    const QDateTime start = QDateTime::fromString(item.value("start"_L1).toString(), Qt::ISODate).toLocalTime();
    return start.time().msecsSinceStartOfDay() / 60'000;
}

} // namespace

// The first-run wizard in the whole program, on a desktop of its own (Xvfb, openbox, a private
// session bus), driven from the keyboard with xdotool as a new user would: finishing stores the
// answers and nothing else, leaving the wizard stores nothing.
class TestOnboardingDesktop : public QObject
{
    Q_OBJECT

    XServer m_server;
    QTemporaryDir m_folder;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ProgramHome> m_home;
    std::unique_ptr<QProcess> m_program;
    // What the running program has written to its error channel.
    QByteArray m_programLog;
    quint32 m_window = 0;

    QString statePath() const { return m_home->filePath(u"data/Kolvexa/state.json"_s); }

    // Starts a dry run on the test clock's 09:00 and waits until its day window has the keyboard
    // and the state file it writes at start is there.
    void startProgram()
    {
        QProcessEnvironment environment = m_home->environment(m_server.display(), m_bus->address());
        // As in tst_testhook: the renderer's textures outlive the program's closed windows.
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:abort_on_error=1"_s);
        // The planner's log tells when its pass at start is through.
        environment.insert(u"QT_LOGGING_RULES"_s, u"com.zelmo.kolvexa.planner.debug=true"_s);
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(environment);
        m_program->setStandardOutputFile(QProcess::nullDevice());
        m_programLog.clear();
        // Read, and passed on to the test's output as before.
        connect(m_program.get(), &QProcess::readyReadStandardError, this, [this] {
            const QByteArray chunk = m_program->readAllStandardError();
            m_programLog += chunk;
            std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
        });
        m_program->start(testPath(KOLVEXA_BINARY), dryRun);
        QVERIFY(m_program->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(KolvexaProcess::instanceOnBus(), startTimeoutMs);
        const QString pid = QString::number(m_program->processId());
        QTRY_VERIFY_WITH_TIMEOUT(
            !run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid }).isEmpty(), startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT((m_window = dayWindowOf(pid)) != 0, startTimeoutMs);
        run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, QString::number(m_window) });
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), m_window, startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(statePath()), startTimeoutMs);
    }

    // The state file once the planner's pass at start is stored in it. The first write already
    // holds a stamp of the plan ("checkedAt"); the pass, after the sources were read, stamps it
    // again a moment later, in the same second or not. So the file alone can't tell whether the
    // pass is through, and the planner's log names the stamp it left.
    QByteArray settledStateFile() const
    {
        static const QByteArray done = "pass done, the plan checked at ";
        QByteArray file;
        const bool stored = QTest::qWaitFor(
            [&] {
                const qsizetype at = m_programLog.lastIndexOf(done);
                const qsizetype end = at < 0 ? -1 : m_programLog.indexOf('\n', at);
                if (end < 0)
                    return false;
                const QByteArray stamp = m_programLog.mid(at + done.size(), end - at - done.size()).trimmed();
                file = readAll(statePath());
                return objectOf(file).value("plan"_L1).toObject().value("checkedAt"_L1).toString().toUtf8() == stamp;
            },
            startTimeoutMs);
        return stored ? file : QByteArray();
    }

    void stopProgram()
    {
        m_program->terminate();
        QVERIFY(m_program->waitForFinished(startTimeoutMs));
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program->exitCode(), 0);
        m_program.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!KolvexaProcess::instanceOnBus(), 10'000);
    }

    // Wake 07:00, Monday to Thursday, lunch and a walk, the goal "Spanisch lernen" with two
    // search words; the apps, permissions and language-model pages as they come. Ends on the
    // done page, before its finish.
    static void answerTheWizard()
    {
        // welcome → times; the first Tab reaches the wake time's stepper: six steps of five minutes
        key({ u"Return"_s, u"Tab"_s });
        key(repeated(u"Up"_s, 6));
        // past its two arrows and the other three times (a stepper and its two arrows each) to
        // the workdays, Monday first: Friday off
        key(repeated(u"Tab"_s, 2 + 3 * 3 + 5));
        key({ u"space"_s, u"Return"_s });
        // routines (stretch, lunch, walk, …): lunch is on; the walk is the third card
        key(repeated(u"Tab"_s, 3));
        key({ u"space"_s, u"Return"_s });
        // goal: title, then over the area picker and the why to the search words
        key({ u"Tab"_s });
        type(u"Spanisch lernen"_s);
        key(repeated(u"Tab"_s, 3));
        type(u"spanisch, vokabeln"_s);
        // goal → apps → permissions → language model → done
        key(repeated(u"Return"_s, 4));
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
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
    }

    // A new user: no state, one coding tool installed.
    void init()
    {
        m_home = std::make_unique<ProgramHome>();
        QVERIFY(m_home->make());
        writeFile(m_home->filePath(u"data/applications/dev.zed.Zed.desktop"_s),
            "[Desktop Entry]\nType=Application\nName=Zed\nExec=zed\n");
    }

    void cleanup()
    {
        if (m_program && m_program->state() != QProcess::NotRunning)
            stopProgram();
        m_program.reset();
    }

    void shouldStoreTheAnswersAndNothingElseOnFinishing()
    {
        // given
        startProgram();
        const QByteArray written = settledStateFile();
        QVERIFY(!written.isEmpty());
        const QJsonObject before = objectOf(written);
        QVERIFY(!before.value("settings"_L1).toObject().value("onboardingDone"_L1).toBool());

        // when
        answerTheWizard();
        key({ u"Return"_s });

        // then: the file differs from the one written at start in the four answers only
        QTRY_VERIFY_WITH_TIMEOUT(
            objectOf(readAll(statePath())).value("settings"_L1).toObject().value("onboardingDone"_L1).toBool(),
            startTimeoutMs);
        const QJsonObject after = objectOf(readAll(statePath()));
        QJsonObject settings = before.value("settings"_L1).toObject();
        settings.insert("wakeDefault"_L1, 420);
        settings.insert("workdays"_L1, QJsonArray { 2, 3, 4, 5 });
        settings.insert("blockedBundleIDs"_L1, QJsonArray { u"dev.zed.Zed"_s });
        settings.insert("onboardingDone"_L1, true);
        QCOMPARE(after.value("settings"_L1).toObject(), settings);

        const QJsonArray routines = after.value("routines"_L1).toArray();
        QCOMPARE(routines.size(), 2);
        QCOMPARE(routines.at(0).toObject().value("id"_L1).toString(), u"lunch"_s);
        QCOMPARE(routines.at(1).toObject().value("id"_L1).toString(), u"walk"_s);

        const QJsonArray goals = after.value("goals"_L1).toArray();
        QCOMPARE(goals.size(), 1);
        const QJsonObject goal = goals.first().toObject();
        QCOMPARE(goal.value("title"_L1).toString(), u"Spanisch lernen"_s);
        QCOMPARE(goal.value("patterns"_L1).toArray(), (QJsonArray { u"spanisch"_s, u"vokabeln"_s }));
        QCOMPARE(goal.value("category"_L1).toString(), u"focus"_s);
        const QString id = goal.value("id"_L1).toString();
        QCOMPARE(id, id.toUpper());
        QVERIFY(!QUuid::fromString(id).isNull());

        // the plan: each routine in its window, beside what the plan held before
        const QJsonArray items = after.value("plan"_L1).toObject().value("items"_L1).toArray();
        const auto startOf = [&items](const QJsonObject &routine) {
            for (const QJsonValue &item : items)
                if (item.toObject().value("title"_L1) == routine.value("title"_L1))
                    return startMinute(item.toObject());
            return -1;
        };
        const int lunch = startOf(routines.at(0).toObject());
        QVERIFY2(lunch >= 12 * 60 && lunch < 14 * 60, qPrintable(QString::number(lunch)));
        const int walk = startOf(routines.at(1).toObject());
        QVERIFY2(walk >= 17 * 60 && walk < 19 * 60, qPrintable(QString::number(walk)));

        for (const QString &name : after.keys())
            if (!QStringList { u"settings"_s, u"routines"_s, u"goals"_s, u"plan"_s }.contains(name))
                QVERIFY2(after.value(name) == before.value(name), qPrintable(name));
        QVERIFY(before.keys() == after.keys());

        // and after a restart the same keys find no wizard: no second goal, Friday still off
        stopProgram();
        startProgram();
        answerTheWizard();
        key({ u"Return"_s });
        stopProgram();
        const QJsonObject restarted = objectOf(readAll(statePath()));
        QCOMPARE(restarted.value("goals"_L1).toArray().size(), 1);
        QCOMPARE(restarted.value("settings"_L1).toObject().value("workdays"_L1).toArray(), (QJsonArray { 2, 3, 4, 5 }));
    }

    void shouldStoreNothingWhenTheWizardIsLeft_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("window closed") << true;
        QTest::newRow("terminated") << false;
    }
    void shouldStoreNothingWhenTheWizardIsLeft()
    {
        QFETCH(bool, closeFirst);
        // given
        startProgram();
        const QByteArray written = settledStateFile();
        QVERIFY(!written.isEmpty());
        const QMap<QString, QByteArray> configuration = filesBelow(m_home->filePath(u"config"_s));

        // when: the same answers, then the window is closed and the session ends the program
        answerTheWizard();
        if (closeFirst) {
            run(u"wmctrl"_s, { u"-i"_s, u"-c"_s, hexId(m_window) });
            // The sidebar stays; the day window goes.
            QTRY_VERIFY_WITH_TIMEOUT(
                !run(u"xdotool"_s,
                    { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(m_program->processId()) })
                     .split(u'\n', Qt::SkipEmptyParts)
                     .contains(QString::number(m_window)),
                startTimeoutMs);
        }
        stopProgram();

        // then
        const QByteArray stored = readAll(statePath());
        QVERIFY2(stored == written, stateDifference(stored, written).constData());
        QCOMPARE(filesBelow(m_home->filePath(u"config"_s)), configuration);
        QVERIFY(!QDir(m_home->filePath(u"config/autostart"_s)).exists());

        // and the next start opens the wizard on its welcome again: the same keys give the answers
        startProgram();
        answerTheWizard();
        key({ u"Return"_s });
        QTRY_VERIFY_WITH_TIMEOUT(
            objectOf(readAll(statePath())).value("settings"_L1).toObject().value("onboardingDone"_L1).toBool(),
            startTimeoutMs);
        const QJsonObject settings = objectOf(readAll(statePath())).value("settings"_L1).toObject();
        QCOMPARE(settings.value("wakeDefault"_L1).toInt(), 420);
        QCOMPARE(settings.value("workdays"_L1).toArray(), (QJsonArray { 2, 3, 4, 5 }));
    }
};

} // namespace tst_onboardingdesktop

QTEST_GUILESS_MAIN(tst_onboardingdesktop::TestOnboardingDesktop)
#include "tst_onboardingdesktop.moc"
