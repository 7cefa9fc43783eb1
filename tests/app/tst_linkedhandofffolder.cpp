#include "KolvexaProcess.h"
#include "TestPaths.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_linkedhandofffolder {

namespace {

constexpr int startTimeoutMs = 60'000;

// Every file below a folder with its size and modification time, links not followed.
QStringList filesWithTimes(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    std::function<void(const QString &)> walk = [&](const QString &path) {
        for (const QFileInfo &entry :
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                walk(entry.filePath());
            else
                files.append(root.relativeFilePath(entry.filePath()) + u' ' + QString::number(entry.size()) + u' '
                    + QString::number(entry.lastModified().toMSecsSinceEpoch()));
        }
    };
    walk(folder);
    files.sort();
    return files;
}

bool writeOld(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    const struct timespec month[2] = { { QDateTime::currentSecsSinceEpoch() - 30 * 86400, 0 },
        { QDateTime::currentSecsSinceEpoch() - 30 * 86400, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), month, 0) == 0;
}

} // namespace

// The real program started in a hand-off folder that is not wholly its own: the start-up prune,
// the clean-up of an old break marker and the refresh of the hook script leave every file there
// alone.
class TestLinkedHandoffFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldLoseNothingInALinkedFolderOnAStart()
    {
        QTemporaryDir top;
        const auto environment = KolvexaProcess::environment(top);
        if (!environment)
            QSKIP("needs the test display (run through scripts/test)");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        QVERIFY(!KolvexaProcess::instanceOnBus());

        StoredState document;
        document.settings.onboardingDone = true;
        QVERIFY(
            !JSONStore::writeAtomically(top.filePath(u"data/Kolvexa/state.json"_s), JSONStore::encode(document).bytes));

        // The user's folder: month-old files named as ours and as the user's, and a marker of a
        // break long over, which a start clears in a folder of ours.
        const QString users = top.filePath(u"notes"_s);
        const QString id = u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s;
        for (const QString &name : { u"handoffs/s1-"_s + id + u".md"_s, u"handoffs/2026-03-02_120000_agent-task.md"_s,
                 u"handoffs/notes.md"_s, u"state/s1."_s + id + u".asked"_s, u"state/thesis.tex"_s, u"runs/s1"_s,
                 u"runs/photo.jpg"_s, u"thesis.tex"_s })
            QVERIFY(writeOld(users + u'/' + name, "the user's\n"));
        QVERIFY(writeOld(users + u"/break-pending.json"_s,
            "{\"blockTitle\":\"Mittag\",\"endsAt\":1000,\"handoffDir\":\"~/.kolvexa/handoffs\",\"id\":\"" + id.toUtf8()
                + "\",\"startsAt\":\"2001-01-01T12:00:00Z\"}"));
        QVERIFY(::chmod(QFile::encodeName(users).constData(), 0700) == 0);
        const QString home = top.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QFile::link(users, home + u"/.kolvexa"_s));
        const QStringList before = filesWithTimes(users);

        QProcessEnvironment env = *environment;
        env.insert(u"HOME"_s, home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(program.waitForStarted());
        QByteArray log;
        // The prune of the start says why it left the folder alone: then it is over.
        QTRY_VERIFY_WITH_TIMEOUT(
            (log += program.readAll())
                .contains("not pruning the hand-off folder: " + QFile::encodeName(home) + "/.kolvexa is a link"),
            startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(KolvexaProcess::instanceOnBus(), startTimeoutMs);
        program.terminate();
        QVERIFY(program.waitForFinished(startTimeoutMs));
        log += program.readAll();
        // Said once.
        QCOMPARE(log.count("not pruning the hand-off folder"), 1);

        QCOMPARE(filesWithTimes(users), before);
        QVERIFY(QFileInfo(home + u"/.kolvexa"_s).isSymLink());
    }

    // The real program started by a user whose hand-off folder and its "handoffs" and "state"
    // were left open to others (mode 0755), with an old break marker whose question files are
    // there, and whose installed hook script is a link to an executable of the user's: a start
    // changes no mode, deletes nothing and writes nothing through the link, and says so.
    void shouldLeaveAnOpenFolderAndALinkedScriptAsFound()
    {
        QTemporaryDir top;
        const auto environment = KolvexaProcess::environment(top);
        if (!environment)
            QSKIP("needs the test display (run through scripts/test)");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        QVERIFY(!KolvexaProcess::instanceOnBus());

        StoredState document;
        document.settings.onboardingDone = true;
        QVERIFY(
            !JSONStore::writeAtomically(top.filePath(u"data/Kolvexa/state.json"_s), JSONStore::encode(document).bytes));

        const QString home = top.filePath(u"home"_s);
        const QString root = home + u"/.kolvexa"_s;
        const QString id = u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s;
        for (const QString &name : { u"handoffs/s1-"_s + id + u".md"_s, u"handoffs/2026-03-02_120000_agent-task.md"_s,
                 u"state/s1."_s + id + u".asked"_s, u"runs/s1"_s })
            QVERIFY(writeOld(root + u'/' + name, "the user's\n"));
        QVERIFY(writeOld(root + u"/break-pending.json"_s,
            "{\"blockTitle\":\"Mittag\",\"endsAt\":1000,\"handoffDir\":\"~/.kolvexa/handoffs\",\"id\":\"" + id.toUtf8()
                + "\",\"startsAt\":\"2001-01-01T12:00:00Z\"}"));
        for (const QString &folder : { root, root + u"/handoffs"_s, root + u"/state"_s })
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(root + u"/runs"_s).constData(), 0700) == 0);
        const QString tool = home + u"/bin/tool"_s;
        QVERIFY(writeOld(tool, "#!/bin/sh\necho the user's\n"));
        QVERIFY(::chmod(QFile::encodeName(tool).constData(), 0755) == 0);
        QVERIFY(QDir().mkpath(root + u"/hooks"_s));
        QVERIFY(::chmod(QFile::encodeName(root + u"/hooks"_s).constData(), 0700) == 0);
        const QString script = root + u"/hooks/kolvexa-claude-hook.sh"_s;
        QVERIFY(QFile::link(tool, script));
        const QStringList before = filesWithTimes(root);

        QProcessEnvironment env = *environment;
        env.insert(u"HOME"_s, home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(program.waitForStarted());
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += program.readAll())
                                     .contains("not pruning the hand-off folder: " + QFile::encodeName(root)
                                         + " is open to others (mode 0755)"),
            startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(KolvexaProcess::instanceOnBus(), startTimeoutMs);
        program.terminate();
        QVERIFY(program.waitForFinished(startTimeoutMs));
        log += program.readAll();
        QCOMPARE(log.count("not refreshing the hook script: " + QFile::encodeName(script) + " is a link"), 1);

        QCOMPARE(filesWithTimes(root), before);
        QFile mine(tool);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("#!/bin/sh\necho the user's\n"));
        for (const QString &folder : { root, root + u"/handoffs"_s, root + u"/state"_s }) {
            struct stat info = {};
            QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
            QCOMPARE(info.st_mode & 07777, 0755u);
        }
        QVERIFY(QFileInfo(script).isSymLink());
    }
};

} // namespace tst_linkedhandofffolder

QTEST_GUILESS_MAIN(tst_linkedhandofffolder::TestLinkedHandoffFolder)
#include "tst_linkedhandofffolder.moc"
