/*
 * Checks the files that the program and the agent's hook script exchange below a temporary home.
 * HandoffStore and HandoffScanner write, read and prune them from C++, HookInstaller puts the
 * script and its settings entries in place, and runHook starts that script in dash or bash with an
 * event as JSON. What the script leaves on disk is then read back through the store, so both sides
 * are held to one format. Many cases turn on links and folder modes: a folder has to be a real one
 * with mode 0700 before it is written to, and a refusal must leave each byte and mode as it was.
 */
#include "handoffs/CodexSessions.h"
#include "handoffs/FeierabendHandoffs.h"
#include "handoffs/HandoffStore.h"
#include "handoffs/HandoffSummary.h"
#include "handoffs/HookInstaller.h"
#include "model/PlanItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tst_handoffstore {

namespace {

// Missing parents get the default mode, not 0700, so a test that needs private folders prepares
// them first or changes their mode. An existing file is truncated in place and keeps its mode,
// which the tests on modes rely on.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with its
// expected bytes.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setModified(const QString &path, const QDateTime &time)
{
    // Split into seconds and nanoseconds: 1500 ms become 1 s and 500000000 ns. The access time is
    // set to the same value.
    const qint64 ms = time.toMSecsSinceEpoch();
    const struct timespec times[2] = { { ms / 1000, (ms % 1000) * 1000000 }, { ms / 1000, (ms % 1000) * 1000000 } };
    // With AT_SYMLINK_NOFOLLOW the time of a link itself would change, not that of the file it
    // names.
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

unsigned modeOf(const QString &path)
{
    // lstat looks at a link itself, so a link cannot pass for its target. The mask 07777 keeps the
    // set-id and sticky bits, so a comparison with 0700 fails if one of them is set. A missing
    // file gives 0.
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0;
}

// Every file below a folder, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString &)> walk = [&](const QString &path) {
        for (const QFileInfo &entry :
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // A linked folder is listed as one entry and not entered, so files behind it do not
            // count as lying below. An empty folder leaves no trace in the list.
            if (entry.isDir() && !entry.isSymLink())
                walk(entry.filePath());
            else
                files.append(root.relativeFilePath(entry.filePath()));
        }
    };
    walk(folder);
    // Sorted so that two lists taken at different times can be compared directly.
    files.sort();
    return files;
}

// Cut to whole seconds, since the marker's end and the documents' creation times are written in
// seconds and would otherwise not compare equal after a round trip. It stays the same for the
// whole program run.
const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

// Two calls give equal markers, because the id and `now` are both fixed, so a test can call this
// again instead of keeping a copy. The break starts in 600 s and ends an hour later, at 4200 s.
BreakMarker comingBreak()
{
    BreakMarker marker;
    marker.id = u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s;
    marker.blockTitle = u"Mittag"_s;
    marker.startsAt = now.addSecs(600);
    marker.endsAt = now.addSecs(4200).toSecsSinceEpoch();
    return marker;
}

struct HookRun
{
    // Stays -1 when the script could not be started or was ended at its limit, which no test takes
    // for a result.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the installed hook as the agent does: `<shell> <script> EVENT` with the event's JSON on
// standard input, from a working folder of its own.
// `limitMs` is how long the agent lets it run before it ends it.
HookRun runHook(const QString &shell, const QString &script, const QString &event, const QByteArray &input,
    const QString &workingFolder, int limitMs = 120000,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(shell, { script, event });
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Closes the script's standard input. Without it, a script that reads up to the end of its
    // input would wait until the limit.
    process.closeWriteChannel();
    // On a timeout the process is killed and waited for, so none is left running when the
    // temporary home is removed. The empty result then fails the check of the exit code.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The two outputs are kept apart because the hook answers a prompt on standard output and a
    // held stop on standard error.
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// JSON written with single quotes, which read better in C++ than escaped double ones.
QByteArray json(const char *text)
{
    // Replaces each single quote, so the text cannot hold a literal one. Backslashes pass
    // unchanged.
    return QByteArray(text).replace('\'', '"');
}

// A home with the hook's installer and the hand-off folder it serves.
struct HookHome
{
    // Has to stay the first member: the installer and the store are both built from its path.
    QTemporaryDir home;
    HookInstaller installer { home.path() };
    HandoffStore store { HandoffStore::rootIn(home.path()) };
};

} // namespace

class TestHandoffStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWriteTheMarkerIntoAPrivateFolder()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // An empty result means the marker was written; a refusal returns its reason as text.
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        QCOMPARE(modeOf(store.root()), 0700u);
        QCOMPARE(modeOf(store.markerPath()), 0600u);
        QCOMPARE(store.readMarker(), comingBreak());

        // A folder found open to others stays as it was: no marker goes there, and the old one
        // and the question files of its sessions stay too.
        const QString question = store.stateFolder() + u"/s1."_s + comingBreak().id + u".asked"_s;
        // Made by the test itself, in a folder that has not been prepared yet, so the modes are
        // set by hand below.
        write(question, "/p\n");
        QVERIFY(::chmod(QFile::encodeName(store.stateFolder()).constData(), 0700) == 0);
        for (const QString &folder : { store.root(), store.stateFolder() })
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // Has to be announced before the call that logs it.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(u"not writing into the hand-off folder: .* is open to others \\(mode 0755\\)"_s));
        QVERIFY(store.writeMarker(comingBreak()));
        // Clearing is refused as writing is: the marker and the question below must both still be
        // there.
        store.clearMarker();
        QCOMPARE(modeOf(store.root()), 0755u);
        QCOMPARE(modeOf(store.stateFolder()), 0755u);
        QVERIFY(QFileInfo::exists(store.markerPath()));
        QVERIFY(QFileInfo::exists(question));
    }

    // A link at the marker's name is some file of the user's: it is neither written through nor
    // replaced, and the user's file keeps its bytes and mode.
    void shouldNeverWriteThroughALinkInTheFolder()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // Makes the private root without a marker in it, so that the link can take the marker's
        // name.
        QCOMPARE(store.preparedFolder(), std::nullopt);
        const QString thesis = home.filePath(u"thesis.tex"_s);
        write(thesis, "the user's\n");
        QVERIFY(::chmod(QFile::encodeName(thesis).constData(), 0644) == 0);
        QVERIFY(QFile::link(thesis, store.markerPath()));
        // The root itself is in order here, so the reason has to name the link at the file.
        const auto refused = store.writeMarker(comingBreak());
        QVERIFY(refused);
        QVERIFY2(refused->endsWith(u"is a link"_s), qPrintable(*refused));
        QCOMPARE(read(thesis), QByteArray("the user's\n"));
        QCOMPARE(modeOf(thesis), 0644u);
        QVERIFY(QFileInfo(store.markerPath()).isSymLink());
        // Nothing is left behind beside it.
        QCOMPARE(QDir(store.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { u"break-pending.json"_s });
    }

    void shouldRefuseToWriteThroughALink()
    {
        QTemporaryDir home;
        QTemporaryDir elsewhere;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // Here the root itself is the link, to a folder outside the home. The empty folder at its
        // end is the proof that nothing was written.
        QVERIFY(QFile::link(elsewhere.path(), store.root()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not writing into the hand-off folder: .* is a link"_s));
        QVERIFY(store.writeMarker(comingBreak()));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Said once: the same refusal again, also by a copy of the store, goes unsaid.
        QTest::failOnWarning(QRegularExpression(u"not writing into the hand-off folder"_s));
        // A copy made after the first refusal must know of it, so what has been said is remembered
        // across copies of a store.
        const HandoffStore copy = store;
        QVERIFY(copy.writeMarker(comingBreak()));
        QVERIFY(copy.preparedFolder(u"handoffs"_s));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void shouldClearTheMarkerWithItsQuestions()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        QCOMPARE(store.preparedFolder(u"state"_s), std::nullopt);
        const QString key = comingBreak().id;
        // The first two belong to the marker, the second with a further ending. The third names
        // another marker, and the fourth lacks the dot before the id, so both must stay.
        for (const QString &name : { u"s1."_s + key + u".asked"_s, u"s2."_s + key + u".asked.old"_s,
                 u"s1.OTHER.asked"_s, u"s1"_s + key + u".asked"_s })
            write(store.stateFolder() + u'/' + name, "/p\n/t\n");
        store.clearMarker();
        QCOMPARE(QDir(store.stateFolder()).entryList(QDir::Files),
            (QStringList { u"s1.OTHER.asked"_s, u"s1"_s + key + u".asked"_s }));
        QVERIFY(!QFileInfo::exists(store.markerPath()));

        // A marker that does not read goes alone.
        write(store.markerPath(), "{");
        store.clearMarker();
        QVERIFY(!QFileInfo::exists(store.markerPath()));
        QCOMPARE(QDir(store.stateFolder()).entryList(QDir::Files).size(), 2);
    }

    void shouldPruneOldFilesOnly()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        for (const QString &folder : { u"handoffs"_s, u"state"_s, u"runs"_s })
            QCOMPARE(store.preparedFolder(folder), std::nullopt);
        // In seconds, as prune takes its age limit: fourteen days are 14 * 86400.
        const qint64 day = 86400;
        const QString old = store.runsFolder() + u"/old"_s;
        const QString recent = store.runsFolder() + u"/recent"_s;
        const QString folder = store.handoffsFolder() + u"/sub"_s;
        write(old, "1\n");
        write(recent, "1\n");
        write(store.markerPath(), "{}");
        QVERIFY(QDir().mkpath(folder));
        // The limit is fourteen days, so the run file of fifteen days goes and the one of thirteen
        // stays. Times are set after the writing, which would renew them.
        setModified(old, now.addSecs(-15 * day));
        setModified(recent, now.addSecs(-13 * day));
        // The marker and a folder stay at any age: both are thirty days old here, twice the limit.
        setModified(store.markerPath(), now.addSecs(-30 * day));
        setModified(folder, now.addSecs(-30 * day));
        // Old files of the shapes we name ours go, old files of any other name stay.
        const QString id = comingBreak().id;
        // The names are what makes a file ours: a session with an upper-case marker id, a dated
        // task file with or without a number, and a question file.
        const QStringList ours { store.handoffsFolder() + u"/s1-"_s + id + u".md"_s,
            store.handoffsFolder() + u"/2026-03-02_120000_agent-task.md"_s,
            store.handoffsFolder() + u"/2026-03-02_120000-2_agent-task.md"_s,
            store.stateFolder() + u"/s1."_s + id + u".asked"_s };
        // Close to our names but not the same: the id in lower case, or a question file whose
        // middle part is no marker id.
        const QStringList theirs { store.handoffsFolder() + u"/notes.md"_s,
            store.handoffsFolder() + u"/s1-"_s + id.toLower() + u".md"_s, store.runsFolder() + u"/thesis.tex"_s,
            store.stateFolder() + u"/photo.jpg"_s, store.stateFolder() + u"/a.b.c.asked"_s };
        for (const QString &path : ours + theirs) {
            write(path, "x\n");
            setModified(path, now.addSecs(-30 * day));
        }
        // An empty list means that no folder was refused.
        QCOMPARE(store.prune(14 * day, now), QStringList());
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(recent));
        QVERIFY(QFileInfo::exists(store.markerPath()));
        QVERIFY(QFileInfo::exists(folder));
        for (const QString &path : ours)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : theirs)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }

    // Each folder in turn is a link to a folder of the user's, or not private: old files of
    // every name there stay, nothing is written there, and the reason comes back for the log.
    void shouldLeaveFoldersThatAreNotOursAlone_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("reason");
        // An empty folder name stands for the root itself.
        QTest::newRow("the root a link") << QString() << true << u"is a link"_s;
        QTest::newRow("handoffs a link") << u"handoffs"_s << true << u"is a link"_s;
        QTest::newRow("state a link") << u"state"_s << true << u"is a link"_s;
        QTest::newRow("runs a link") << u"runs"_s << true << u"is a link"_s;
        QTest::newRow("runs open to others") << u"runs"_s << false << u"is open to others (mode 0755)"_s;
    }

    void shouldLeaveFoldersThatAreNotOursAlone()
    {
        QFETCH(QString, folder);
        QFETCH(bool, link);
        QFETCH(QString, reason);
        QTemporaryDir home;
        QTemporaryDir users;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // The marker is written first, so root and folders are in order before one of them is
        // replaced.
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        for (const QString &name : { u"handoffs"_s, u"state"_s, u"runs"_s })
            QCOMPARE(store.preparedFolder(name), std::nullopt);
        const QString id = comingBreak().id;
        // The user's folder holds files named as ours and files of the user's own.
        const QStringList names { u"s1-"_s + id + u".md"_s, u"2026-03-02_120000_agent-task.md"_s,
            u"s1."_s + id + u".asked"_s, u"s1"_s, u"notes.md"_s, u"thesis.tex"_s, u"photo.jpg"_s,
            u"break-pending.json"_s };
        const QString target = folder.isEmpty() ? users.path() : users.filePath(u"files"_s);
        // If the root is replaced, the user's folder needs the three subfolders too, or there
        // would be nothing for prune to find behind the link. Otherwise the files go straight into
        // the target.
        const QStringList sub
            = folder.isEmpty() ? QStringList { u"handoffs"_s, u"state"_s, u"runs"_s } : QStringList { QString() };
        for (const QString &inner : sub) {
            QVERIFY(QDir().mkpath(target + u'/' + inner));
            for (const QString &name : names) {
                const QString path = target + u'/' + inner + u'/' + name;
                write(path, "the user's\n");
                // Thirty days old, so that age would not save a file if the folder were followed.
                setModified(path, now.addSecs(-30 * 86400));
            }
        }
        // A marker that reads, and whose id the question file carries. With it, clearMarker would
        // have something to delete if it went through a link.
        write(target + u"/break-pending.json"_s, comingBreak().encoded());
        setModified(target + u"/break-pending.json"_s, now.addSecs(-30 * 86400));
        const QString place = folder.isEmpty() ? store.root() : store.root() + u'/' + folder;
        if (link) {
            // The real folder has to go first, because a link cannot be made at a name that is
            // taken.
            QVERIFY(QDir(place).removeRecursively());
            QVERIFY(QFile::link(target, place));
        } else {
            QVERIFY(QDir(place).removeRecursively());
            // Moves the user's folder into place instead of linking it, so that its mode is the
            // one reason for a refusal.
            QVERIFY(QFile::rename(target, place));
            QVERIFY(::chmod(QFile::encodeName(place).constData(), 0755) == 0);
        }
        // For a link the user's side is watched, where damage would show; for an open folder, the
        // folder itself.
        const QString watched = link ? users.path() : place;
        const QStringList before = filesBelow(watched);

        const QStringList refusals = store.prune(14 * 86400, now);
        // One refusal for the one folder. A refused root is reported once too, not again for each
        // subfolder.
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().endsWith(reason), qPrintable(refusals.first()));
        QVERIFY2(refusals.first().startsWith(place), qPrintable(refusals.first()));
        // In the other rows the marker and "state" are in order, and clearing there would be
        // right, so it would prove nothing.
        if (folder.isEmpty() || folder == u"state"_s)
            store.clearMarker();
        QCOMPARE(filesBelow(watched), before);
        if (!link)
            QCOMPARE(modeOf(place), 0755u);
    }

    void shouldReadOnlyPlainSmallDocuments()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        const QString folder = store.handoffsFolder();
        // Both documents were written just now, so it is the `created` line that orders and dates
        // them. The second has Windows line ends, which must not reach the text read from it.
        write(folder + u"/new.md"_s, "---\ncreated: 2026-03-02T12:00:00Z\n---\n## Stand\nneu\n");
        write(folder + u"/old.md"_s, "---\r\ncreated: 2026-03-01T12:00:00Z\r\n---\r\n## Stand\r\nalt\r\n");
        // Each of the next files fails one condition: a task for the agent, another ending, text
        // that is not UTF-8, and one byte over the size limit.
        write(folder + u"/x_agent-task.md"_s, "## Stand\ntask\n");
        write(folder + u"/note.txt"_s, "## Stand\ntext\n");
        write(folder + u"/latin1.md"_s, "## Stand\nGr\xfc\xdf\n");
        write(folder + u"/huge.md"_s, QByteArray(HandoffStore::maxFileSize + 1, 'x'));
        QVERIFY(QDir().mkpath(folder + u"/dir.md"_s));
        // Opening a pipe without a writer would block, so the kind of the file has to be known
        // before it is read.
        QVERIFY(::mkfifo(QFile::encodeName(folder + u"/fifo.md"_s).constData(), 0600) == 0);
        QVERIFY(QFile::link(home.path() + u"/outside.md"_s, folder + u"/link.md"_s));
        write(home.path() + u"/outside.md"_s, "## Stand\nlink\n");

        // With the epoch as the limit no document is too old, so just the two plain ones remain,
        // newest first.
        const QList<Handoff> all = store.handoffs(QDateTime::fromSecsSinceEpoch(0));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].stand, u"neu"_s);
        QCOMPARE(all[1].stand, u"alt"_s);
        QCOMPARE(all[1].path, folder + u"/old.md"_s);
        // Midnight of 2 March lies between the two creation times and leaves one.
        QCOMPARE(store.handoffs(QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC)).size(), 1);
    }

    void shouldReadTheQuestionsOfAMarker()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // The third line is optional and marks a long session.
        write(store.stateFolder() + u"/s1.M.asked"_s, "/p1\n/t1\nlong\n");
        write(store.stateFolder() + u"/s2.M.asked"_s, "/p2\n/t2\n");
        write(store.stateFolder() + u"/s3.N.asked"_s, "/p3\n/t3\n");
        // A question still being written has a further ending and must not be read.
        write(store.stateFolder() + u"/s4.M.asked.tmp"_s, "/p4\n/t4\n");
        QList<AskedSession> asked = store.askedSessions(u"M"_s);
        // Sorted here, so the comparison does not rest on the order in which the folder is listed.
        std::sort(asked.begin(), asked.end(), [](const auto &a, const auto &b) { return a.sessionID < b.sessionID; });
        QCOMPARE(asked,
            (QList<AskedSession> { { u"s1"_s, u"/p1"_s, u"/t1"_s, true }, { u"s2"_s, u"/p2"_s, u"/t2"_s, false } }));
    }

    void shouldRereadOnlyChangedFiles_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("documents"); // after the change
        QTest::addColumn<int>("rereads");
        QTest::addColumn<QString>("stand"); // of "1.md" after the change

        QTest::newRow("nothing") << u"nothing"_s << 3 << 0 << u"x1"_s;
        // Same size and the old modification time again: only the kernel's report tells.
        QTest::newRow("edited in place") << u"edit"_s << 3 << 1 << u"y1"_s;
        QTest::newRow("replaced by a rename") << u"rename"_s << 3 << 1 << u"z1"_s;
        QTest::newRow("removed") << u"remove"_s << 2 << 0 << QString();
        QTest::newRow("added") << u"add"_s << 4 << 1 << u"x1"_s;
        // The new folder has the same path but is another folder to the kernel, so a watch on the
        // old one says nothing about it.
        QTest::newRow("folder replaced") << u"folder"_s << 1 << 1 << u"w1"_s;
        QTest::newRow("folder removed") << u"gone"_s << 0 << 0 << QString();
    }

    void shouldRereadOnlyChangedFiles()
    {
        QFETCH(QString, change);
        QFETCH(int, documents);
        QFETCH(int, rereads);
        QFETCH(QString, stand);

        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        const QString folder = store.handoffsFolder();
        const QString one = folder + u"/1.md"_s;
        for (int i = 0; i < 3; ++i)
            write(folder + u"/%1.md"_s.arg(i), "## Stand\nx" + QByteArray::number(i) + "\n");
        // Gives the file a known time that the in-place edit can put back later.
        setModified(one, now);
        HandoffScanner scanner(store);
        // The first pass lists, the second sets up the watch; neither rereads after the first.
        QCOMPARE(scanner.handoffs().size(), 3);
        QCOMPARE(scanner.handoffs().size(), 3);
        // Three files, three reads: the counter tells how many files were opened for reading,
        // whatever the results look like.
        QCOMPARE(scanner.reads(), 3);

        if (change == u"edit"_s) {
            QFile file(one);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The heading "## Stand" and its line end take nine bytes, so this lands on the "x"
            // and turns "x1" into "y1" without a change of size.
            QVERIFY(file.seek(9));
            file.write("y");
            file.close();
            // Puts the old time back, so neither size nor time gives the edit away.
            setModified(one, now);
        } else if (change == u"rename"_s) {
            // Written under a name that is no document and then renamed over the old file, so the
            // scanner meets a finished file under a known name.
            write(folder + u"/new.tmp"_s, "## Stand\nz1\n");
            QVERIFY(::rename(QFile::encodeName(folder + u"/new.tmp"_s).constData(), QFile::encodeName(one).constData())
                == 0);
        } else if (change == u"remove"_s) {
            QVERIFY(QFile::remove(one));
        } else if (change == u"add"_s) {
            write(folder + u"/3.md"_s, "## Stand\nx3\n");
        } else if (change == u"folder"_s || change == u"gone"_s) {
            // Removes the two other documents as well, which is why one document is left in one
            // row and none in the other.
            QVERIFY(QDir(folder).removeRecursively());
            if (change == u"folder"_s)
                write(one, "## Stand\nw1\n");
        }
        const QList<Handoff> after = scanner.handoffs();
        QCOMPARE(after.size(), documents);
        // Counts on from the three first reads, so a scanner that reread the unchanged files would
        // be caught here, even with correct results.
        QCOMPARE(scanner.reads(), 3 + rereads);
        const auto found = std::find_if(after.begin(), after.end(), [&](const Handoff &h) { return h.path == one; });
        QCOMPARE(found == after.end() ? QString() : found->stand, stand);
        // And the pass after that has nothing left to read.
        QCOMPARE(scanner.handoffs(), after);
        QCOMPARE(scanner.reads(), 3 + rereads);
    }

    void shouldFollowRunsAndQuestionsOfAScanner()
    {
        QTemporaryDir home;
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // A run file holds the start in epoch seconds and the project folder; a third line, once
        // there, holds the finish.
        write(store.runsFolder() + u"/s1"_s, "1772452800\n/p\n");
        HandoffScanner scanner(store);
        QCOMPARE(scanner.runs().size(), 1);
        QCOMPARE(scanner.askedSessions(u"M"_s), QList<AskedSession>());
        // The second calls let the scanner set up its watches, so that the changes below are met
        // by a scanner that already remembers something.
        scanner.runs();
        scanner.askedSessions(u"M"_s);

        write(store.runsFolder() + u"/s1"_s, "1772452800\n/p\n1772456400\n");
        write(store.stateFolder() + u"/s2.M.asked"_s, "/p2\n/t2\n");
        // Written after "s2", yet expected first: the scanner returns the sessions ordered by
        // their ids.
        write(store.stateFolder() + u"/s1.M.asked"_s, "/p1\n/t1\nlong\n");
        write(store.stateFolder() + u"/s1.N.asked"_s, "/p3\n/t3\n");
        const QList<AgentRun> runs = scanner.runs();
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs[0].finishedAt);
        QCOMPARE(scanner.askedSessions(u"M"_s),
            (QList<AskedSession> { { u"s1"_s, u"/p1"_s, u"/t1"_s, true }, { u"s2"_s, u"/p2"_s, u"/t2"_s, false } }));
        // The same session can be asked for two markers; the id in the file name keeps the two
        // questions apart.
        QCOMPARE(scanner.askedSessions(u"N"_s), (QList<AskedSession> { { u"s1"_s, u"/p3"_s, u"/t3"_s, false } }));
    }

    void shouldListRecentCodexLogs()
    {
        QTemporaryDir home;
        const Calendar utc { QTimeZone::utc() };
        const QDateTime noon = QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
        const QString root = CodexSessions::rootIn(home.path());
        // Writes one log into a day's folder and sets its last change `age` seconds before noon.
        // The first line alone names the working folder; the rest is there to be ignored.
        const auto log = [&](const QString &day, const QString &name, qint64 age) {
            const QString path = root + u'/' + day + u'/' + name;
            write(path, "{\"type\":\"session_meta\",\"payload\":{\"cwd\":\"/w\"}}\nrest\n");
            setModified(path, noon.addSecs(-age));
        };
        log(u"2026/03/02"_s, u"fresh.jsonl"_s, 60);
        // The window is 21600 s, six hours. A log of 21599 s is in and one of 21600 s is out,
        // although both lie in yesterday's folder.
        log(u"2026/03/01"_s, u"edge.jsonl"_s, 21599);
        log(u"2026/03/01"_s, u"gone.jsonl"_s, 21600);
        // Changed a minute ago, but in the folder of two days before, which the search does not
        // reach.
        log(u"2026/02/28"_s, u"twodays.jsonl"_s, 60);
        log(u"2026/03/02"_s, u"upper.JSONL"_s, 60);
        const QList<AgentRun> runs = CodexSessions(root).runs(noon, 21600, utc);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].id, u"fresh.jsonl"_s);
        QCOMPARE(runs[0].project, u"/w"_s);
        QCOMPARE(runs[0].lastActivity, noon.addSecs(-60));
        QCOMPARE(runs[1].id, u"edge.jsonl"_s);

        // A scanner that comes again sees the same, and a log that changed since.
        CodexScanner scanner(root);
        QCOMPARE(scanner.runs(noon, 21600, utc), runs);
        QCOMPARE(scanner.runs(noon, 21600, utc), runs);
        // Rewrites the log that was too old, now ten seconds old, so the same scanner has to
        // notice the change.
        log(u"2026/03/01"_s, u"gone.jsonl"_s, 10);
        const QList<AgentRun> again = scanner.runs(noon, 21600, utc);
        QCOMPARE(again.size(), 3);
        // The newest of the three comes last, so the list is not ordered by activity.
        QCOMPARE(again[2].id, u"gone.jsonl"_s);
    }

    void shouldInstallIntoAFreshHome()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        // installHooks returns an error if there is one, so "no value" means success here and in
        // the tests below.
        QCOMPARE(installer.installHooks().has_value(), false);
        QCOMPARE(modeOf(home.path() + u"/.claude"_s), 0700u);
        QCOMPARE(modeOf(installer.settingsPath()), 0600u);
        QCOMPARE(modeOf(installer.scriptPath()), 0755u);
        QCOMPARE(modeOf(HandoffStore::rootIn(home.path())), 0700u);
        // There were no settings before, hence nothing to back up.
        QVERIFY(!QFileInfo::exists(installer.backupPath()));
        QVERIFY(installer.isInstalled());

        // The user deletes the script: not installed any more, and a launch does not bring it back.
        QFile::remove(installer.scriptPath());
        QVERIFY(!installer.isInstalled());
        installer.refreshInstalledScript();
        QVERIFY(!QFileInfo::exists(installer.scriptPath()));
    }

    void shouldKeepTheUsersSettings()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        const QByteArray theirs = "{\"model\": \"opus\"}\n";
        write(installer.settingsPath(), theirs);
        // An unusual mode, which shows whether settings and backup take over the user's mode or
        // fall back to a fixed one.
        QVERIFY(::chmod(QFile::encodeName(installer.settingsPath()).constData(), 0640) == 0);
        QCOMPARE(installer.installHooks().has_value(), false);
        QCOMPARE(modeOf(installer.settingsPath()), 0640u);
        QCOMPARE(read(installer.backupPath()), theirs);
        QCOMPARE(modeOf(installer.backupPath()), 0640u);

        // Neither a second install nor a partial one replaces the pristine backup.
        QCOMPARE(installer.installHooks().has_value(), false);
        const QByteArray installed = read(installer.settingsPath());
        QByteArray partial = installed;
        // Renames one event, so just a part of our entries is recognised. An install must complete
        // them without taking this state for the user's original.
        partial.replace("UserPromptSubmit", "SomethingElse");
        write(installer.settingsPath(), partial);
        QCOMPARE(installer.installHooks().has_value(), false);
        QCOMPARE(read(installer.backupPath()), theirs);

        QCOMPARE(installer.uninstallHooks().has_value(), false);
        QVERIFY(!QFileInfo::exists(installer.scriptPath()));
        QVERIFY(read(installer.settingsPath()).contains("opus"));
        QVERIFY(!HookSettings::containsOurs(read(installer.settingsPath())));
        // The uninstall rewrites the settings file, and the rewrite must carry the mode over too.
        QCOMPARE(modeOf(installer.settingsPath()), 0640u);

        // Without entries of ours an uninstall leaves every byte and still removes the script.
        write(installer.settingsPath(), theirs);
        QCOMPARE(installer.installHooks().has_value(), false);
        // Puts the user's text back while the script stays, as if the entries had been taken out
        // by hand.
        write(installer.settingsPath(), theirs);
        QCOMPARE(installer.uninstallHooks().has_value(), false);
        QCOMPARE(read(installer.settingsPath()), theirs);
        QVERIFY(!QFileInfo::exists(installer.scriptPath()));
    }

    void shouldWriteThroughALinkedSettingsFile()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        const QString real = home.path() + u"/dotfiles/claude.json"_s;
        write(real, "{}");
        QVERIFY(QDir().mkpath(home.path() + u"/.claude"_s));
        // The settings are a link into another folder, as people who keep such files elsewhere
        // have it. Replacing the link would part the two.
        QVERIFY(QFile::link(real, installer.settingsPath()));
        QCOMPARE(installer.installHooks().has_value(), false);
        QVERIFY(QFileInfo(installer.settingsPath()).isSymLink());
        // Read at the link's target: the entries have to arrive there, with the link still in
        // place.
        QVERIFY(HookSettings::isInstalled(read(real)));
    }

    // A link at the backup's place names another file of the user's: neither its text nor its
    // mode may change, on an install or on a start.
    void shouldNeverFollowALinkAtTheBackup()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        write(installer.settingsPath(), "{}");
        // Settings and linked file have different modes, 0644 and 0600, so a mode copied through
        // the link would show.
        QVERIFY(::chmod(QFile::encodeName(installer.settingsPath()).constData(), 0644) == 0);
        const QString key = home.path() + u"/keys/id_private"_s;
        write(key, "the user's key");
        QVERIFY(::chmod(QFile::encodeName(key).constData(), 0600) == 0);
        QVERIFY(QFile::link(key, installer.backupPath()));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not writing the settings backup: .* is a link"_s));
        // The backup is refused before the settings are touched, so the install fails as a whole
        // and the settings keep their bytes.
        const auto error = installer.installHooks();
        QVERIFY(error);
        QCOMPARE(error->kind, HookInstaller::Error::Kind::File);
        QVERIFY2(error->message.endsWith(u"is a link"_s), qPrintable(error->message));
        QCOMPARE(read(key), QByteArray("the user's key"));
        QCOMPARE(read(installer.settingsPath()), QByteArray("{}"));

        installer.refreshInstalledScript();
        QCOMPARE(modeOf(key), 0600u);
        QVERIFY(QFileInfo(installer.backupPath()).isSymLink());

        // A real backup of ours still follows the settings' mode.
        QVERIFY(QFile::remove(installer.backupPath()));
        write(installer.backupPath(), "{}");
        QVERIFY(::chmod(QFile::encodeName(installer.backupPath()).constData(), 0600) == 0);
        // Now a plain file: its mode goes from 0600 to the settings' 0644, which shows that the
        // refusal above was due to the link.
        installer.refreshInstalledScript();
        QCOMPARE(modeOf(installer.backupPath()), 0644u);
    }

    // The script's place linked to a file of the user's: installing refuses it, and a start
    // leaves it with one line in the log; the user's file keeps its bytes and mode.
    void shouldNeverWriteTheScriptThroughALink()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // The script's folder has to exist and be private before a link can be put at the script's
        // name.
        QCOMPARE(store.preparedFolder(u"hooks"_s), std::nullopt);
        const QString thesis = home.filePath(u"thesis.tex"_s);
        write(thesis, "the user's\n");
        QVERIFY(::chmod(QFile::encodeName(thesis).constData(), 0644) == 0);
        QVERIFY(QFile::link(thesis, installer.scriptPath()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not installing the hook script: .* is a link"_s));
        const auto error = installer.installHooks();
        QVERIFY(error);
        QVERIFY2(error->message.endsWith(u"is a link"_s), qPrintable(error->message));
        QCOMPARE(read(thesis), QByteArray("the user's\n"));
        QCOMPARE(modeOf(thesis), 0644u);
        // The script comes before the settings. Otherwise the agent would be told to run a script
        // that was not installed.
        QVERIFY(!QFileInfo::exists(installer.settingsPath()));

        // An executable of the user's there counts as installed; a start refreshes it never.
        QVERIFY(::chmod(QFile::encodeName(thesis).constData(), 0755) == 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not refreshing the hook script: .* is a link"_s));
        installer.refreshInstalledScript();
        QCOMPARE(read(thesis), QByteArray("the user's\n"));
        QVERIFY(QFileInfo(installer.scriptPath()).isSymLink());
        // One that holds our script is up to date: nothing to say.
        write(thesis, read(HookInstaller::defaultScriptSource()));
        QTest::failOnWarning(QRegularExpression(u"hook script"_s));
        installer.refreshInstalledScript();
    }

    // A backup that shares its file with another name, here the agent's credentials: neither a
    // start nor an install changes that file's mode or bytes.
    void shouldLeaveABackupWithOtherLinksAsItIs()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        write(installer.settingsPath(), "{}");
        QVERIFY(::chmod(QFile::encodeName(installer.settingsPath()).constData(), 0644) == 0);
        const QString credentials = home.filePath(u".claude/.credentials.json"_s);
        write(credentials, "{\"token\": \"secret\"}");
        QVERIFY(::chmod(QFile::encodeName(credentials).constData(), 0600) == 0);
        // A hard link: both names stand for one file, and a changed mode or text under the
        // backup's name would appear under the other as well. No link check can tell them apart by
        // kind, since both are plain files.
        QVERIFY(
            ::link(QFile::encodeName(credentials).constData(), QFile::encodeName(installer.backupPath()).constData())
            == 0);

        installer.refreshInstalledScript();
        // Following the settings' mode would have opened this file from 0600 to 0644.
        QCOMPARE(modeOf(credentials), 0600u);
        QCOMPARE(installer.installHooks().has_value(), false);
        QCOMPARE(modeOf(credentials), 0600u);
        QCOMPARE(read(credentials), QByteArray("{\"token\": \"secret\"}"));
        // The backup is a file of its own now, with the settings' mode.
        QCOMPARE(read(installer.backupPath()), QByteArray("{}"));
        QCOMPARE(modeOf(installer.backupPath()), 0644u);
    }

    void shouldChangeNothingOnAFailure()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        // "hooks" has to be an object. With a list there the settings cannot be extended, and that
        // must be known before anything is written, as the missing folder and backup show.
        write(installer.settingsPath(), "{\"hooks\": []}");
        const auto error = installer.installHooks();
        QVERIFY(error);
        QCOMPARE(error->kind, HookInstaller::Error::Kind::Settings);
        QCOMPARE(read(installer.settingsPath()), QByteArray("{\"hooks\": []}"));
        QVERIFY(!QFileInfo::exists(HandoffStore::rootIn(home.path())));
        QVERIFY(!QFileInfo::exists(installer.backupPath()));

        // Without a script source the install must stop before it makes a folder.
        const HookInstaller withoutScript(home.path(), std::nullopt);
        QCOMPARE(withoutScript.installHooks()->kind, HookInstaller::Error::Kind::ScriptMissing);
        QVERIFY(!QFileInfo::exists(HandoffStore::rootIn(home.path())));
    }

    void shouldRefreshAnOutdatedScript()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        QCOMPARE(installer.installHooks().has_value(), false);
        // An old text and a mode that differs from the installed one; a refresh has to put both
        // right.
        write(installer.scriptPath(), "old\n");
        QVERIFY(::chmod(QFile::encodeName(installer.scriptPath()).constData(), 0700) == 0);
        installer.refreshInstalledScript();
        QCOMPARE(read(installer.scriptPath()), read(HookInstaller::defaultScriptSource()));
        QCOMPARE(modeOf(installer.scriptPath()), 0755u);
    }

    void shouldStandHostileInput_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("markerEnd");
        // An end that lies ahead, used by the rows that do not bring their own.
        const QByteArray fine = QByteArray::number(now.addSecs(4200).toSecsSinceEpoch());
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            // An empty `end` means the fine one. The shell goes into the row's name, since QTest
            // tells rows apart by name.
            const auto row = [&](const char *name, const QByteArray &input, const QString &event = u"PostToolUse"_s,
                                 const QByteArray &end = {}) {
                QTest::newRow(qPrintable(shell + u' ' + QLatin1StringView(name)))
                    << shell << input << event << (end.isEmpty() ? fine : end);
            };
            // The id becomes a file name, so one with a path in it must be turned down, not
            // shortened.
            row("dot-dot id", "{\"session_id\":\"../x\",\"cwd\":\"/p\"}");
            row("command id", "{\"session_id\":\"$(touch p)\",\"cwd\":\"/p\"}");
            row("backtick id", "{\"session_id\":\"`touch p`\",\"cwd\":\"/p\"}", u"UserPromptSubmit"_s);
            row("newline id", "{\"session_id\":\"a\nb\",\"cwd\":\"/p\"}", u"Stop"_s);
            row("escaped newline id", "{\"session_id\":\"a\\nb\",\"cwd\":\"/p\"}");
            // The length is given because the text holds a zero byte, at which a plain C string
            // would end. Its 31 bytes are counted with that one.
            row("nul id", QByteArray("{\"session_id\":\"a\0b\",\"cwd\":\"/p\"}", 31));
            row("long id", "{\"session_id\":\"" + QByteArray(300, 'a') + "\"}");
            // An id inside another object is not the session's, and there is none at the top
            // level.
            row("nested id only", "{\"tool_input\":{\"session_id\":\"nested\"},\"cwd\":\"/p\"}");
            row("cut JSON", "{\"session_id\":\"cut\",\"cwd\":\"/p\"");
            row("empty input", "");
            row("array", "[{\"session_id\":\"arr\"}]");
            // Two ids leave open which one is meant, and the expected result is that neither is
            // used.
            row("twice", "{\"session_id\":\"one\",\"session_id\":\"two\"}");
            // Shell arithmetic would run a command hidden in an array index, so the end has to be
            // checked as plain digits before it is compared.
            row("command end", "{\"session_id\":\"good\",\"cwd\":\"/p\"}", u"PostToolUse"_s, "\"a[$(touch p)]\"");
            row("arithmetic end", "{\"session_id\":\"good\",\"cwd\":\"/p\"}", u"UserPromptSubmit"_s, "1+$(touch p)");
            row("huge end", "{\"session_id\":\"good\",\"cwd\":\"/p\"}", u"UserPromptSubmit"_s,
                "123456789012345678901234567890");
            // Blanks cost each call: many of them must still give the value that follows.
            row("blanks before the value", "{\"session_id\":" + QByteArray(200 << 10, ' ') + "\"good\",\"cwd\":\"/p\"}",
                u"PostToolUse"_s, "1");
            // 102400 digits in a value the hook does not need for this event. The end of 1 in the
            // marker lies far in the past, so the break asks nothing.
            row("long scalar",
                "{\"session_id\":\"good\",\"cwd\":\"/p\",\"stop_hook_active\":" + QByteArray(100 << 10, '1') + "}",
                u"PostToolUse"_s, "1");
        }
    }
    void shouldStandHostileInput()
    {
        QFETCH(QString, shell);
        QFETCH(QByteArray, input);
        QFETCH(QString, event);
        QFETCH(QByteArray, markerEnd);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        const QTemporaryDir &home = hook.home;
        const HookInstaller &installer = hook.installer;
        const HandoffStore &store = hook.store;
        QCOMPARE(installer.installHooks().has_value(), false);
        QByteArray marker = comingBreak().encoded();
        // Matches the spacing that the encoder writes. With other spacing nothing would be
        // replaced, and the rows would run with a fine marker without notice.
        marker.replace("\"endsAt\" : " + QByteArray::number(*comingBreak().endsAt), "\"endsAt\" : " + markerEnd);
        write(store.markerPath(), marker);
        const QString work = home.path() + u"/work"_s;
        // The script's working folder lies below the home, so a file left by a command in the
        // input would show up in the list of files.
        QVERIFY(QDir().mkpath(work));

        // Exit code 0 and empty output let the agent go on, also for input that the hook turns
        // down.
        const HookRun result = runHook(shell, installer.scriptPath(), event, input, work);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());

        QStringList files = filesBelow(home.path());
        // The three files that install and test put there are taken off; what remains was made by
        // the script.
        files.removeAll(u".claude/settings.json"_s);
        files.removeAll(u".kolvexa/hooks/kolvexa-claude-hook.sh"_s);
        files.removeAll(u".kolvexa/break-pending.json"_s);
        // A plain id with a bad marker still gets its run file, and never a question.
        if (input.contains("\"good\""))
            QCOMPARE(files, QStringList { u".kolvexa/runs/good"_s });
        else
            QCOMPARE(files, QStringList());
    }

    // The run file as each event leaves it; "NOW" stands for the time of the call. Every event
    // renews the file's modification time, also where it leaves every byte as it was.
    void shouldKeepTheRunFile_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // A run that goes on: a start in epoch seconds and a folder, with no finish.
        const QByteArray running = "1772452800\n/p\n";
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            const auto row = [&](const char *name, const QString &event, const QByteArray &before,
                                 const QByteArray &after) {
                QTest::newRow(qPrintable(shell + u' ' + QLatin1StringView(name))) << shell << event << before << after;
            };
            // The empty braces give a null array, which stands for "no file", not for an empty
            // one.
            row("prompt starts a run", u"UserPromptSubmit"_s, {}, "NOW\n/p\n");
            row("prompt goes on", u"UserPromptSubmit"_s, running, running);
            // The folder is replaced and the start is kept: it is still the same run.
            row("prompt in another folder", u"UserPromptSubmit"_s, "1772452800\n/old\n", running);
            row("prompt after a finish", u"UserPromptSubmit"_s, running + "1772456400\n", "NOW\n/p\n");
            // A finish that is no number does not count as one, so the run goes on with its old
            // start and the odd line is dropped.
            row("prompt after a broken finish", u"UserPromptSubmit"_s, running + "x\n", running);
            row("tool call starts a run", u"PostToolUse"_s, {}, "NOW\n/p\n");
            row("tool call goes on", u"PostToolUse"_s, running, running);
            row("stop finishes", u"Stop"_s, running, running + "NOW\n");
        }
    }
    void shouldKeepTheRunFile()
    {
        QFETCH(QString, shell);
        QFETCH(QString, event);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HandoffStore &store = hook.store;
        const QString run = store.runsFolder() + u"/s1"_s;
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        if (!before.isNull()) {
            QVERIFY(QDir().mkpath(store.runsFolder()));
            // A folder made by mkpath is open to others, and the hook does not renew a run in such
            // a folder.
            QVERIFY(::chmod(QFile::encodeName(store.runsFolder()).constData(), 0700) == 0);
            write(run, before);
            setModified(run, longAgo);
        }

        // Taken right before and after the call, so the time the script writes must lie between
        // the two.
        const qint64 from = QDateTime::currentSecsSinceEpoch();
        const HookRun result = runHook(
            shell, hook.installer.scriptPath(), event, "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        const qint64 to = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(result.exitCode, 0);

        const QByteArray bytes = read(run);
        // The bytes before the mark are compared as they are, then the number up to the line end,
        // then the rest after the mark's three letters. For a finish the mark stands at 14: eleven
        // bytes of start line and three of "/p" with its line end.
        const qsizetype at = after.indexOf("NOW");
        if (at < 0) {
            QCOMPARE(bytes, after);
        } else {
            QCOMPARE(bytes.left(at), after.left(at));
            const qsizetype end = bytes.indexOf('\n', at);
            QVERIFY(end > at);
            const qint64 stamp = bytes.mid(at, end - at).toLongLong();
            QVERIFY2(stamp >= from && stamp <= to, bytes.constData());
            QCOMPARE(bytes.mid(end), after.mid(at + 3));
        }
        // The file was dated an hour back. Half an hour is far from both that and the present, so
        // no rounding of times matters.
        QVERIFY(QFileInfo(run).lastModified().toUTC() > longAgo.addSecs(1800));
    }

    // A start number of the run file beyond what the shell can count must not end the hook
    // with an error, which would hold back the agent's prompt: the run starts anew.
    void shouldStartAnewOnAnOverlongNumber_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            // Twelve digits are still taken as a start, and thirteen are not, which is well below
            // what 64 bits hold.
            QTest::newRow(qPrintable(shell + u" twelve digits"_s))
                << shell << QByteArray("100000000000\n/p\n") << QByteArray("100000000000\n/p\n");
            QTest::newRow(qPrintable(shell + u" thirteen digits"_s))
                << shell << QByteArray("1000000000000\n/p\n") << QByteArray("NOW\n/p\n");
            QTest::newRow(qPrintable(shell + u" beyond 64 bits"_s))
                << shell << QByteArray("123456789012345678901234\n/p\n") << QByteArray("NOW\n/p\n");
            // Here the start is fine and the finish is not, so the run keeps its start and loses
            // the finish.
            QTest::newRow(qPrintable(shell + u" finish beyond 64 bits"_s))
                << shell << QByteArray("1772452800\n/p\n123456789012345678901234\n") << QByteArray("1772452800\n/p\n");
        }
    }
    void shouldStartAnewOnAnOverlongNumber()
    {
        QFETCH(QString, shell);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HandoffStore &store = hook.store;
        // With a break coming, the hook goes on to ask after it has dealt with the run file. The
        // output checked below shows that the odd number did not end the script early.
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        QCOMPARE(store.preparedFolder(u"runs"_s), std::nullopt);
        const QString run = store.runsFolder() + u"/s1"_s;
        write(run, before);

        const qint64 from = QDateTime::currentSecsSinceEpoch();
        const HookRun result = runHook(shell, hook.installer.scriptPath(), u"UserPromptSubmit"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        const qint64 to = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(result.exitCode, 0);
        // A shell that failed on the number would report it here, even if the exit code were 0.
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        QVERIFY(result.out.startsWith("Kolvexa: "));
        const QByteArray bytes = read(run);
        if (after.startsWith("NOW")) {
            // The first line has to be a start from the time of the call; the folder line after it
            // is unchanged.
            const qint64 start = bytes.left(bytes.indexOf('\n')).toLongLong();
            QVERIFY2(start >= from && start <= to, bytes.constData());
            QCOMPARE(bytes.mid(bytes.indexOf('\n')), after.mid(3));
        } else {
            QCOMPARE(bytes, after);
        }
    }

    // The run file is renewed in place, which would follow a link: only inside folders that
    // nobody else can put one into.
    void shouldNotRenewARunInAFolderOpenToOthers()
    {
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HandoffStore &store = hook.store;
        QCOMPARE(store.preparedFolder(u"runs"_s), std::nullopt);
        const QString run = store.runsFolder() + u"/s1"_s;
        write(run, "1772452800\n/p\n");
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        setModified(run, longAgo);
        // Opened after the run file is in place, so the mode alone can be what stops the renewal.
        QVERIFY(::chmod(QFile::encodeName(store.runsFolder()).constData(), 0777) == 0);

        const HookRun result = runHook(u"dash"_s, hook.installer.scriptPath(), u"PostToolUse"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QFileInfo(run).lastModified().toUTC(), longAgo);
        QCOMPARE(read(run), QByteArray("1772452800\n/p\n"));
        // The window of renewals must not begin either, because nothing was renewed.
        QVERIFY(!QFileInfo::exists(store.tmpFolder() + u"/renewed"_s));
    }

    // A run that goes on is renewed at most every 30 seconds: a tool call or prompt soon after
    // the last renewal writes nothing and lists no folder (the listing is a program of its own,
    // as costly as the rest of the call). "tmp/renewed" holds when that window began; a run
    // file changed after it is fresh while it is less than 30 seconds old. A finished run is
    // renewed at once (it resumes), and a stale, odd or future time never holds a renewal back.
    void shouldRenewAGoingRunAtMostEvery30Seconds_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<int>("runAge");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<bool>("restamped");
        // Start and folder without a finish; the row for a finished run adds the third line.
        const QByteArray going = "1772452800\n/p\n";
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            const auto row = [&](const char *name, const QString &event, const QByteArray &run, const QByteArray &stamp,
                                 int runAge, bool renewed, bool restamped) {
                QTest::newRow(qPrintable(shell + u' ' + QLatin1StringView(name)))
                    << shell << event << run << stamp << runAge << renewed << restamped;
            };
            // The window began 20 s ago and the run file is 20 s old, both below 30, so the call
            // writes nothing.
            row("tool call soon after", u"PostToolUse"_s, going, "-20", 20, false, false);
            row("prompt soon after", u"UserPromptSubmit"_s, going, "-20", 20, false, false);
            row("finished run", u"PostToolUse"_s, going + "1772456400\n", "-20", 20, true, false);
            // The window still runs, but this session's file is an hour old. The run is renewed,
            // and the window keeps its beginning.
            row("run older than the time", u"PostToolUse"_s, going, "-20", 3600, true, false);
            // Exactly 30 s is the first age at which the window has ended.
            row("time 30 seconds old", u"PostToolUse"_s, going, "-30", 20, true, true);
            // A time an hour ahead would hold renewals back for more than an hour if it were
            // believed.
            row("time to come", u"PostToolUse"_s, going, "+3600", 20, true, true);
            row("no time", u"PostToolUse"_s, going, "x\n", 20, true, true);
            row("no file", u"PostToolUse"_s, going, {}, 20, true, true);
        }
    }
    void shouldRenewAGoingRunAtMostEvery30Seconds()
    {
        QFETCH(QString, shell);
        QFETCH(QString, event);
        QFETCH(QByteArray, run);
        QFETCH(QByteArray, stamp);
        QFETCH(int, runAge);
        QFETCH(bool, renewed);
        QFETCH(bool, restamped);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HandoffStore &store = hook.store;
        // All four folders are there beforehand, so the hook has no folder to make in this call.
        for (const QString &folder : { u"runs"_s, u"state"_s, u"tmp"_s, u"handoffs"_s })
            QCOMPARE(store.preparedFolder(folder), std::nullopt);
        const QString runFile = store.runsFolder() + u"/s1"_s;
        const QString clock = store.tmpFolder() + u"/renewed"_s;
        // Times are taken from now, as the test runs: "-20" is a time 20 seconds ago.
        const QDateTime current = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        // The sign tells a relative time from literal text: "-20" is added to the present and
        // becomes an absolute number with a line end. "x" goes into the file unchanged.
        if (stamp.startsWith('-') || stamp.startsWith('+'))
            stamp = QByteArray::number(current.toSecsSinceEpoch() + stamp.toLongLong()) + '\n';
        write(runFile, run);
        const QDateTime runChanged = current.addSecs(-runAge);
        setModified(runFile, runChanged);
        if (!stamp.isNull()) {
            write(clock, stamp);
            // The time file itself is dated 40 s back. A run file of 20 s therefore counts as
            // changed after it, and one of 3600 s as changed before it.
            setModified(clock, current.addSecs(-40));
        }
        // A stand-in for ls that leaves a sign of each start before it lists.
        const QTemporaryDir bin;
        // Leaves the sign in the folder it was started from. The real program is called by its
        // full path, since a search of PATH would find this script again.
        write(bin.filePath(u"ls"_s), "#!/bin/sh\n: >>\"${0%/*}/listed\"\nexec /usr/bin/ls \"$@\"\n");
        QVERIFY(::chmod(QFile::encodeName(bin.filePath(u"ls"_s)).constData(), 0700) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The folder comes first in PATH, so the hook's own call of ls ends up here.
        environment.insert(u"PATH"_s, bin.path() + u':' + environment.value(u"PATH"_s));

        const qint64 from = QDateTime::currentSecsSinceEpoch();
        const HookRun result = runHook(shell, hook.installer.scriptPath(), event,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path(), 120000, environment);
        const qint64 to = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(read(runFile), run);
        // A listing happens exactly in the rows that renew, which is how the saved cost is
        // checked.
        QCOMPARE(QFileInfo::exists(bin.filePath(u"listed"_s)), renewed);
        if (renewed)
            QVERIFY(QFileInfo(runFile).lastModified().toUTC() >= QDateTime::fromSecsSinceEpoch(from, Qt::UTC));
        else
            QCOMPARE(QFileInfo(runFile).lastModified().toUTC(), runChanged);
        // A window that had ended begins with this renewal.
        if (restamped) {
            // The text is one number with a line end, and the number lies between the two times
            // around the call.
            const QByteArray began = read(clock);
            QVERIFY2(
                began.endsWith('\n') && began.chopped(1).toLongLong() >= from && began.chopped(1).toLongLong() <= to,
                began.constData());
        } else {
            // The window's beginning stays as the test wrote it, also where the run was renewed
            // inside a running window.
            QCOMPARE(read(clock), stamp);
        }
    }

    // The time of the last renewal is never read or written through a link: the run is renewed
    // and the linked file stays as it was.
    void shouldKeepTheRenewalTimeOffALink_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::newRow("dash") << u"dash"_s;
        QTest::newRow("bash") << u"bash"_s;
    }
    void shouldKeepTheRenewalTimeOffALink()
    {
        QFETCH(QString, shell);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HandoffStore &store = hook.store;
        for (const QString &folder : { u"runs"_s, u"state"_s, u"tmp"_s, u"handoffs"_s })
            QCOMPARE(store.preparedFolder(folder), std::nullopt);
        const QString runFile = store.runsFolder() + u"/s1"_s;
        write(runFile, "1772452800\n/p\n");
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        setModified(runFile, longAgo);
        // A file of the user's, whose time is fresh: read through the link it would hold the run.
        const QString notes = hook.home.filePath(u"notes.txt"_s);
        const QByteArray fresh = QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '\n';
        write(notes, fresh);
        // Older than the run file, so that the run would count as changed after it. Both
        // conditions for holding the renewal back would be met through the link.
        setModified(notes, longAgo.addSecs(-60));
        QVERIFY(QFile::link(notes, store.tmpFolder() + u"/renewed"_s));

        const HookRun result = runHook(shell, hook.installer.scriptPath(), u"PostToolUse"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        QCOMPARE(result.exitCode, 0);
        // The renewal went ahead, so the time behind the link was not believed.
        QVERIFY(QFileInfo(runFile).lastModified().toUTC() > longAgo.addSecs(1800));
        QCOMPARE(read(notes), fresh);
        QCOMPARE(QFileInfo(notes).lastModified().toUTC(), longAgo.addSecs(-60));
    }

    // A home whose path holds a line break, or a hand-off folder that is a link: the hook does
    // nothing and lets the agent go on.
    void shouldDoNothingInAFolderItCannotTrust_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<bool>("linked");
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            QTest::newRow(qPrintable(shell + u" line break in the home"_s)) << shell << false;
            QTest::newRow(qPrintable(shell + u" linked hand-off folder"_s)) << shell << true;
        }
    }
    void shouldDoNothingInAFolderItCannotTrust()
    {
        QFETCH(QString, shell);
        QFETCH(bool, linked);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        QTemporaryDir top;
        // The line break case takes no link: there the path of the home is the whole obstacle.
        const QString home = linked ? top.filePath(u"home"_s) : top.filePath(u"a\nb"_s);
        QVERIFY(QDir().mkpath(home));
        const HookInstaller installer(home);
        QCOMPARE(installer.installHooks().has_value(), false);
        const HandoffStore store(HandoffStore::rootIn(home));
        // With a break coming the hook has a reason to ask, so its silence below is down to the
        // folder.
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        if (linked) {
            // The user keeps a folder of their own there; our files once went into it.
            const QString users = top.filePath(u"users"_s);
            // Moves the finished folder away and links to it from the old place. The script can
            // still be started through the link and has to notice by itself where it is.
            QVERIFY(QFile::rename(store.root(), users));
            QVERIFY(QFile::link(users, store.root()));
        }
        const QStringList before = filesBelow(top.path());

        // Each of the three events is tried, since a prompt, a tool call and a stop answer the
        // agent in different ways.
        for (const QString &event : { u"UserPromptSubmit"_s, u"PostToolUse"_s, u"Stop"_s }) {
            const HookRun result
                = runHook(shell, installer.scriptPath(), event, "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", top.path());
            QCOMPARE(result.exitCode, 0);
            QVERIFY(result.out.isEmpty());
        }
        // The whole tree is compared, with the user's folder in it, so a run file written through
        // the link would show.
        QCOMPARE(filesBelow(top.path()), before);
        QVERIFY(!QFileInfo::exists(top.filePath(u"users/runs"_s)));
    }

    // The reader takes only UTF-8; a folder name in another encoding loses only itself.
    void shouldLeaveOutAFolderNameThatIsNotUTF8_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QString>("project");
        // The literal is split before the "e", which would otherwise be read as another digit of
        // the hexadecimal escape.
        QTest::newRow("UTF-8") << QByteArray("/p/Gr\xc3\xbc\xc3\x9f"
                                             "e \xe2\x82\xac \xf0\x9f\x98\x80")
                               << u"/p/Grüße € 😀"_s;
        QTest::newRow("Latin-1") << QByteArray("/p/Gr\xfc\xdf"
                                               "e")
                                 << QString();
        // Two bytes of a character that needs three.
        QTest::newRow("cut sequence") << QByteArray("/p/\xe2\x82") << QString();
        // A slash written in two bytes where one would do, which UTF-8 forbids.
        QTest::newRow("overlong slash") << QByteArray("/p/\xc0\xaf") << QString();
        // Encodes U+D800, a surrogate, which has no place in UTF-8.
        QTest::newRow("surrogate") << QByteArray("/p/\xed\xa0\x80") << QString();
        // Encodes U+110000, one past the last code point.
        QTest::newRow("beyond Unicode") << QByteArray("/p/\xf4\x90\x80\x80") << QString();
    }
    void shouldLeaveOutAFolderNameThatIsNotUTF8()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QString, project);
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        const HookRun result = runHook(u"dash"_s, hook.installer.scriptPath(), u"PostToolUse"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"" + folder + "\"}", hook.home.path());
        QCOMPARE(result.exitCode, 0);
        const QList<AgentRun> runs = hook.store.runs();
        // The run is still recorded under its id; just the project is empty.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().id, u"s1"_s);
        QCOMPARE(runs.first().project, project);
    }

    // The hook reads the agent's JSON as JSON does: a quote after an odd run of backslashes stays
    // in its string, one after an even run ends it, and only the top-level object's own keys
    // count, whatever the shape around them. A tool result of source text, a Windows path or a
    // regular expression holds long runs; the agent ends a hook after 10 seconds, which would
    // leave the run unrecorded.
    void shouldReadTheInputAsJSONDoes_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("project");
        // Joins `count` copies of a piece; a `between` of 0 means that nothing goes between them.
        const auto repeated = [](const QByteArray &piece, int count, char between = 0) {
            QByteArray all;
            for (int n = 0; n < count; ++n) {
                if (n > 0 && between)
                    all += between;
                all += piece;
            }
            return all;
        };
        // 204800 backslashes, an even number, so a quote right after them would end the string.
        const QByteArray run = QByteArray(200 << 10, '\\');
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            const auto row = [&](const char *name, const QByteArray &input, const QString &project) {
                QTest::newRow(qPrintable(shell + u' ' + QLatin1StringView(name))) << shell << input << project;
            };
            // The runs are added outside json(), and the quote after each "x" is escaped, so the
            // string stays open there. The folder is expected decoded: a doubled backslash becomes
            // one, and an escaped quote a plain one.
            row("backslash runs before escaped quotes",
                json("{'session_id':'s1','tool_response':{'content':'") + run + json("x\\'") + run + json("'},'note':'")
                    + run + json("x\\'','cwd':'/p/a\\\\b\\'c'}"),
                u"/p/a\\b\"c"_s);
            // Three backslashes stand before the quote: two make one backslash and the third
            // escapes the quote. The false folder behind it is still text.
            row("odd run keeps the quote",
                json("{'session_id':'s1','note':'a\\\\\\',\\'cwd\\':\\'/evil\\'','cwd':'/p'}"), u"/p"_s);
            // Four backslashes make two, so the quote after them closes the string and the folder
            // that follows is a real key.
            row("even run ends the string", json("{'session_id':'s1','note':'a\\\\\\\\','cwd':'/p'}"), u"/p"_s);
            QByteArray keys = json("{'session_id':'s1',");
            // 20000 keys that the hook has no use for. Their cost has to stay low enough for the
            // time limit below.
            for (int n = 0; n < 20000; ++n)
                keys += json("'k") + QByteArray::number(n) + json("':") + QByteArray::number(n) + ',';
            row("many top-level keys", keys + json("'cwd':'/p'}"), u"/p"_s);
            row("lists of empty objects",
                json("{'session_id':'s1','l':[") + repeated("{}", 20000, ',') + json("],'cwd':'/p','m':{'a':[[],{}]}}"),
                u"/p"_s);
            row("short strings",
                json("{'session_id':'s1','l':[") + repeated(json("'a'"), 20000, ',') + json("],'cwd':'/p'}"), u"/p"_s);
            // 5000 lists inside each other, opened and closed again, so the folder after them is
            // back at the top level.
            row("deep nesting",
                json("{'session_id':'s1','l':") + QByteArray(5000, '[') + QByteArray(5000, ']') + json(",'cwd':'/p'}"),
                u"/p"_s);
            row("pretty-printed", json("{\n  'session_id' : 's1',\n  'l' : [\n    {}, 1\n  ] ,\n  'cwd' : '/p'\n}\n"),
                u"/p"_s);
            row("nested keys of the same name",
                json("{'session_id':'s1','tool_input':{'cwd':'/evil','x':[{'cwd':'/e'}]},'cwd':'/p'}"), u"/p"_s);
            row("a value closes the object", json("{'cwd':'/p','session_id':'s1','l':[1,{'a':[]}]}"), u"/p"_s);
            // The brackets do not match, so the input is no JSON, although id and folder can both
            // be made out in it.
            row("an unclosed list", json("{'session_id':'s1','l':[[],'cwd':'/p'}"), QString());
            // Input with text after the first object is turned down as a whole.
            row("a second object", json("{'session_id':'s1','cwd':'/p'}{}"), QString());
        }
    }
    void shouldReadTheInputAsJSONDoes()
    {
        QFETCH(QString, shell);
        QFETCH(QByteArray, input);
        QFETCH(QString, project);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        // Ten seconds, the limit named above. A script that takes longer is ended and gives -1,
        // which fails the next check.
        const HookRun result
            = runHook(shell, hook.installer.scriptPath(), u"PostToolUse"_s, input, hook.home.path(), 10000);
        QCOMPARE(result.exitCode, 0);
        const QString runFile = hook.store.runsFolder() + u"/s1"_s;
        // An empty project stands for input that must be refused, with no run file at all.
        if (project.isEmpty()) {
            QVERIFY(!QFileInfo::exists(runFile));
            return;
        }
        const QList<QByteArray> lines = read(runFile).split('\n');
        // Two lines that both end in a line break split into three parts, the last one empty. No
        // finish is there, as this was a tool call.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QString::fromUtf8(lines[1]), project);
    }

    void shouldCarryOnWithHugeToolData()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        QCOMPARE(installer.installHooks().has_value(), false);
        QByteArray input = "{\"tool_response\":{\"session_id\":\"inner\",\"content\":\"";
        // 5 MiB of text whose first four characters become an escaped quote and two opening
        // brackets. Counting brackets without regard to strings would lose the top level here.
        input += QByteArray(5 << 20, 'x').replace(0, 4, "\\\"{[");
        input += "\"},\"session_id\":\"outer\",\"cwd\":\"/p\"}";
        const HookRun result = runHook(u"dash"_s, installer.scriptPath(), u"PostToolUse"_s, input, home.path());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFileInfo::exists(HandoffStore::rootIn(home.path()) + u"/runs/outer"_s));
        // The inner id comes first in the input, so taking the first one found would make this
        // file.
        QVERIFY(!QFileInfo::exists(HandoffStore::rootIn(home.path()) + u"/runs/inner"_s));
    }

    void shouldHandTheAgentsNotesToTheSummary()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        QCOMPARE(installer.installHooks().has_value(), false);
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        const BreakMarker marker = comingBreak();
        QCOMPARE(store.writeMarker(marker), std::nullopt);
        const QString script = installer.scriptPath();
        const QByteArray input = "{\"session_id\":\"sess-1\",\"cwd\":\"/home/u/kolvexa\",\"hook_event_name\":\"x\"}";

        // A prompt starts the run and asks for the hand-off in the prompt's context.
        const HookRun prompt = runHook(u"dash"_s, script, u"UserPromptSubmit"_s, input, home.path());
        QCOMPARE(prompt.exitCode, 0);
        // The document's name joins session and marker, so a later break gets a file of its own
        // for the same session.
        const QString target = store.handoffsFolder() + u"/sess-1-"_s + marker.id + u".md"_s;
        QVERIFY(prompt.out.contains(target.toUtf8()));
        // The title of the break is the user's own and must not reach the agent.
        QVERIFY(!prompt.out.contains("Mittag"));
        QCOMPARE(modeOf(store.runsFolder()), 0700u);
        QCOMPARE(modeOf(store.stateFolder()), 0700u);
        const QList<AskedSession> asked = store.askedSessions(marker.id);
        // The question file names the same target as the prompt does, which is how session and
        // document are joined later.
        QCOMPARE(asked, (QList<AskedSession> { { u"sess-1"_s, u"/home/u/kolvexa"_s, target, false } }));

        // Asked once per marker: a tool call after it only keeps the run alive.
        const HookRun tool = runHook(u"dash"_s, script, u"PostToolUse"_s, input, home.path());
        QCOMPARE(tool.exitCode, 0);
        // A request in answer to a tool call would appear here.
        QVERIFY(tool.err.isEmpty());

        // The agent writes its document; the stop finishes the run.
        write(target,
            "---\nproject: /home/u/kolvexa\nbranch: main\nsession_id: sess-1\ncreated: "
                + now.toString(Qt::ISODate).toUtf8()
                + "\nprogress: 60\ngoal: Übergaben lesen\n---\n## Stand\nParser steht. Tests fehlen.\n"
                  "## Nächste Schritte\n1. Tests schreiben\n");
        const HookRun stop = runHook(u"dash"_s, script, u"Stop"_s, input, home.path());
        // The break was asked about already, so this stop is not held and merely finishes the run.
        QCOMPARE(stop.exitCode, 0);
        const QList<AgentRun> runs = store.runs();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].project, u"/home/u/kolvexa"_s);
        QVERIFY(runs[0].finishedAt);

        // The break starts 600 s after `now`, so the limit is `now` itself, which is the
        // document's creation time: a document exactly at the limit counts.
        const QList<HandoffSession> sessions
            = HandoffSession::resolve(asked, store.handoffs(marker.startsAt.addSecs(-600)));
        QCOMPARE(sessions.size(), 1);
        QVERIFY(sessions[0].handoff);
        const HandoffSummary summary = HandoffSummary::from(*sessions[0].handoff);
        QCOMPARE(summary.project, u"kolvexa"_s);
        QCOMPARE(summary.branch, u"main"_s);
        // Just the first sentence of "Stand" is taken; "Tests fehlen." is left out.
        QCOMPARE(summary.stoppedAt, u"Parser steht."_s);
        // The number before the first step is taken off.
        QCOMPARE(summary.next, u"Tests schreiben"_s);
        QCOMPARE(summary.progress, 60);
        QCOMPARE(summary.sessionID, u"sess-1"_s);
    }

    void shouldHoldTheStopToAskAndNeverTwice()
    {
        QTemporaryDir home;
        const HookInstaller installer(home.path());
        QCOMPARE(installer.installHooks().has_value(), false);
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        QCOMPARE(store.writeMarker(comingBreak()), std::nullopt);
        // The agent sets this when it goes on because a hook held its last stop. Holding it again
        // could keep it from ever stopping.
        const QByteArray active = "{\"session_id\":\"s9\",\"cwd\":\"/p\",\"stop_hook_active\":true}";
        const HookRun held = runHook(u"bash"_s, installer.scriptPath(), u"Stop"_s, active, home.path());
        QCOMPARE(held.exitCode, 0);
        QVERIFY(store.askedSessions(comingBreak().id).isEmpty());

        const QByteArray first = "{\"session_id\":\"s9\",\"cwd\":\"/p\",\"stop_hook_active\":false}";
        const HookRun asking = runHook(u"bash"_s, installer.scriptPath(), u"Stop"_s, first, home.path());
        // Exit code 2 holds the stop, and the agent is given what stands on standard error, here
        // the request.
        QCOMPARE(asking.exitCode, 2);
        QVERIFY(asking.err.contains("## Stand"));
        // The question is on record, unlike after the stop that was let through.
        QCOMPARE(store.askedSessions(comingBreak().id).size(), 1);
    }

    // The agent is asked to write into "handoffs" only while that folder is as private as the
    // rest: found open to others, it stays so and gets no request.
    // A hand-off folder found open to others gets no folder of the hook's either.
    void shouldMakeNothingInAnOpenFolder_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::newRow("dash") << u"dash"_s;
        QTest::newRow("bash") << u"bash"_s;
    }
    void shouldMakeNothingInAnOpenFolder()
    {
        QFETCH(QString, shell);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        // The script lies below this folder and was installed while it was still private, so it
        // can run but finds its root open.
        QVERIFY(::chmod(QFile::encodeName(hook.store.root()).constData(), 0755) == 0);
        const HookRun result = runHook(shell, hook.installer.scriptPath(), u"PostToolUse"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        QCOMPARE(result.exitCode, 0);
        // Just the installed "hooks" is there: no folder for runs, questions or temporary files
        // was made.
        QCOMPARE(QDir(hook.store.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { u"hooks"_s });
        QCOMPARE(modeOf(hook.store.root()), 0755u);
    }

    void shouldAskOnlyIntoAPrivateHandoffFolder_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<unsigned>("mode");
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            QTest::newRow(qPrintable(shell + u" private"_s)) << shell << 0700u;
            QTest::newRow(qPrintable(shell + u" open to others"_s)) << shell << 0755u;
        }
    }
    void shouldAskOnlyIntoAPrivateHandoffFolder()
    {
        QFETCH(QString, shell);
        QFETCH(unsigned, mode);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed");
        const HookHome hook;
        QCOMPARE(hook.installer.installHooks().has_value(), false);
        QCOMPARE(hook.store.writeMarker(comingBreak()), std::nullopt);
        QCOMPARE(hook.store.preparedFolder(u"handoffs"_s), std::nullopt);
        // Only this folder changes; root and marker stay in order, so the row's mode decides
        // alone.
        QVERIFY(::chmod(QFile::encodeName(hook.store.handoffsFolder()).constData(), mode) == 0);
        const HookRun result = runHook(shell, hook.installer.scriptPath(), u"UserPromptSubmit"_s,
            "{\"session_id\":\"s1\",\"cwd\":\"/p\"}", hook.home.path());
        QCOMPARE(result.exitCode, 0);
        // The request names the heading that the document needs, so its text shows whether the
        // agent was asked.
        QCOMPARE(result.out.contains("## Stand"), mode == 0700u);
        // A question on record without a request would leave a session waiting for a document that
        // nobody writes, so the two have to go together.
        QCOMPARE(hook.store.askedSessions(comingBreak().id).size(), mode == 0700u ? 1 : 0);
        // The hook must not make the folder private by itself: what it finds open may be meant to
        // be so.
        QCOMPARE(modeOf(hook.store.handoffsFolder()), mode);
    }
};

} // namespace tst_handoffstore

QTEST_GUILESS_MAIN(tst_handoffstore::TestHandoffStore)
#include "tst_handoffstore.moc"
