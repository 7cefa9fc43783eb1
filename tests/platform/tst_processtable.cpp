// The process table read from /proc, and the coding tools found running in it: real child
// processes started from copies of a harmless program named like the tools, and a made-up
// table of links for the cases no real process shows.

#include "ApplicationDirectory.h"
#include "FakeWindowSystem.h"
#include "handoffs/ToolDetector.h"
#include "system/ProcProcessTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tst_processtable {

namespace {

// A copy of `sleep` under the given name, started for a minute; it ends with the test.
class Sleeper
{
public:
    Sleeper(const QTemporaryDir &folder, const QString &relativePath)
        : m_path(folder.filePath(relativePath))
    {
        QDir().mkpath(QFileInfo(m_path).path());
        if (QFile::copy(u"/bin/sleep"_s, m_path))
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        m_process.start(m_path, { u"60"_s });
        m_process.waitForStarted();
    }
    ~Sleeper() { stop(); }
    void stop()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString path() const { return QFileInfo(m_path).canonicalFilePath(); }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QString m_path;
    QProcess m_process;
};

// Applications installed by identifier.
class Installed : public ApplicationDirectory
{
public:
    QStringList ids;
    std::optional<InstalledApplication> find(const QString &appId, const QString &) const override
    {
        return ids.contains(appId) ? std::optional(InstalledApplication { appId, appId, {} }) : std::nullopt;
    }
    QString idForWindowClass(const QString &, const QString &) const override { return {}; }
    QString idForExecutable(const QString &) const override { return {}; }
    bool isReady() const override { return true; }
};

const DetectedTool *toolIn(const QList<DetectedTool> &found, const QString &id)
{
    const auto it = std::find_if(found.begin(), found.end(), [&](const DetectedTool &t) { return t.tool.id == id; });
    return it == found.end() ? nullptr : &*it;
}

} // namespace

class TestProcessTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldListTheExecutablesOfRunningProcesses()
    {
        // given: a child process from a program of its own
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Sleeper child(folder, u"bin/kolvexa-sleeper"_s);
        QVERIFY(child.running());

        // then: the table lists its executable, and that of this test
        const ProcProcessTable table;
        const QStringList paths = table.executablePaths();
        QVERIFY(paths.contains(child.path()));
        QVERIFY(paths.contains(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()));

        // when: it ends, it is gone from the table
        child.stop();
        QVERIFY(!table.executablePaths().contains(child.path()));
    }

    void shouldFindTheCodingToolsRunningAsCommandLinePrograms()
    {
        // given: Codex and a versioned Claude Code running, and an unrelated program
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Sleeper codex(folder, u"npm/bin/codex"_s);
        Sleeper claude(folder, u"share/claude/versions/1.0.3"_s);
        Sleeper other(folder, u"bin/codex-helper"_s);
        QVERIFY(codex.running() && claude.running() && other.running());
        FakeWindowSystem windows;
        const ToolDetector detector(nullptr, windows, std::make_shared<ProcProcessTable>(), folder.path());

        // then: both tools are found, on another thread too, and the helper names none
        const QSet<QString> expected { u"codex"_s, u"claude-code"_s };
        QCOMPARE(detector.runningCommandLineTools(), expected);
        QCOMPARE(QtConcurrent::run(detector.commandLineScan()).result(), expected);

        // when: Codex ends
        codex.stop();

        // then: only Claude Code is left
        QCOMPARE(detector.runningCommandLineTools(), QSet<QString> { u"claude-code"_s });
    }

    void shouldReadTheLinksOfATableAndSkipWhatIsNoProcess()
    {
        // given: a table with a process, a program replaced while it runs, a process whose link
        // cannot be read and entries that are no processes
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir dir(root.path());
        for (const auto *entry : { "17", "23", "42", "self", "sys" })
            QVERIFY(dir.mkdir(QString::fromLatin1(entry)));
        QVERIFY(QFile::link(u"/opt/tools/codex"_s, dir.filePath(u"17/exe"_s)));
        QVERIFY(QFile::link(u"/opt/tools/claude (deleted)"_s, dir.filePath(u"23/exe"_s)));
        QVERIFY(QFile::link(u"/usr/bin/bash"_s, dir.filePath(u"self/exe"_s)));

        // then: the two processes' programs, the replaced one under its old name
        QStringList paths = ProcProcessTable(root.path()).executablePaths();
        paths.sort();
        QCOMPARE(paths, (QStringList { u"/opt/tools/claude"_s, u"/opt/tools/codex"_s }));
    }

    void shouldDetectToolsInstalledConfiguredOrRunningAsPrograms()
    {
        // given: Zed with both identifiers installed, only the second of VS Code's, a Codex
        // folder in the home folder, Cursor's window open without it being installed, and
        // Claude Code running as a program
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir(u".codex"_s));
        Installed apps;
        apps.ids = { u"dev.zed.Zed"_s, u"dev.zed.Zed-Preview"_s, u"com.microsoft.VSCodeInsiders"_s };
        FakeWindowSystem windows;
        windows.running = { u"com.todesktop.230313mzl4w4u92"_s, u"dev.zed.Zed-Preview"_s };
        const ToolDetector detector(&apps, windows, {}, home.path());

        // then: one identifier per installed tool, the first one installed
        QCOMPARE(detector.installedBundleIDs(), (QStringList { u"com.microsoft.VSCodeInsiders"_s, u"dev.zed.Zed"_s }));
        const QList<DetectedTool> found = detector.detect({ u"claude-code"_s });
        QCOMPARE(*toolIn(found, u"zed"_s), (DetectedTool { toolIn(found, u"zed"_s)->tool, u"dev.zed.Zed"_s, true }));
        QCOMPARE(toolIn(found, u"vscode"_s)->bundleID, u"com.microsoft.VSCodeInsiders"_s);
        QVERIFY(!toolIn(found, u"vscode"_s)->running);
        QCOMPARE(toolIn(found, u"codex"_s)->bundleID, std::nullopt);
        QVERIFY(!toolIn(found, u"codex"_s)->running);
        QVERIFY(toolIn(found, u"claude-code"_s)->running);
        QCOMPARE(toolIn(found, u"cursor"_s), nullptr);
        QVERIFY(!toolIn(detector.detect({}), u"claude-code"_s));
    }

    void shouldFindNothingWithoutATable()
    {
        FakeWindowSystem windows;
        const ToolDetector detector(nullptr, windows);
        QVERIFY(detector.runningCommandLineTools().isEmpty());
        QVERIFY(detector.commandLineScan()().isEmpty());
    }
};

} // namespace tst_processtable

QTEST_GUILESS_MAIN(tst_processtable::TestProcessTable)
#include "tst_processtable.moc"
