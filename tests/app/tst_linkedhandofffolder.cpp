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

// The real program started by a user whose "~/.kolvexa" is a link to a folder of their own:
// the start-up prune and the clean-up of an old break marker leave every file there alone.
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
};

} // namespace tst_linkedhandofffolder

QTEST_GUILESS_MAIN(tst_linkedhandofffolder::TestLinkedHandoffFolder)
#include "tst_linkedhandofffolder.moc"
