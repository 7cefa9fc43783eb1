/*
 * Starts AgentTerminal with a real terminal program and a recording shell script in place of
 * `claude`, then checks what the script was given. TerminalRig supplies the temporary home, the
 * environment and a callback that stores the reported result in `opened`. A test calls resume or
 * handOver, waits until `opened` holds a value, and then waits for the script's "done" file before
 * it reads the other records. The failing cases expect `opened` to turn false and no hand-off or
 * temporary file to stay.
 */
#include "handoffs/AgentTerminal.h"
#include "handoffs/Handoff.h"
#include "handoffs/ShellQuote.h"
#include "model/PlanItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_agentterminal {

namespace {

// A file that cannot be opened reads as empty, so a missing record shows up as a failed
// comparison.
QByteArray terminalRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A home with a recording `claude` in "bin": it writes its folder and its one argument into
// "record", and then "done".
struct TerminalRig
{
    // Declared first because `bin` is built from its path.
    QTemporaryDir home;
    QString bin = home.filePath(u"bin"_s);
    QProcessEnvironment environment;
    // Empty until the callback runs, which tells "not reported yet" apart from a reported false.
    std::optional<bool> opened;

    explicit TerminalRig(bool withAgent = true)
    {
        QDir().mkpath(bin);
        if (withAgent) {
            QFile agent(bin + u"/claude"_s);
            QVERIFY(agent.open(QIODevice::WriteOnly));
            // "done" is created last, so once it exists the other three records are complete. `$#`
            // is recorded because a prompt split at its blanks would still give a first argument.
            agent.write(
                "#!/bin/sh\npwd > \"$KOLVEXA_RECORD.folder\"\nprintf '%s' \"$1\" > \"$KOLVEXA_RECORD.argument\"\n"
                "printf '%s' \"$#\" > \"$KOLVEXA_RECORD.count\"\n: > \"$KOLVEXA_RECORD.done\"\n");
            agent.close();
            QVERIFY(agent.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        environment.insert(u"PATH"_s, bin + u":/usr/bin:/bin"_s);
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"KOLVEXA_RECORD"_s, home.filePath(u"record"_s));
        environment.insert(u"DISPLAY"_s, qEnvironmentVariable("KOLVEXA_TEST_DISPLAY"));
        environment.insert(u"TERMINAL"_s, u"xterm"_s);
    }

    // The 15 s handed over here stay below the 20 s that the tests wait for `opened`, and the 1 s
    // of the failing cases below their 10 s.
    AgentTerminal terminal(std::chrono::milliseconds wait = std::chrono::milliseconds(15000))
    {
        return AgentTerminal(HandoffStore(HandoffStore::rootIn(home.path())), { home.path(), environment, wait });
    }
    // The callback holds `this`, so the rig must outlive the terminal and must not be moved.
    AgentTerminal::Done done()
    {
        return [this](bool result) { opened = result; };
    }
    QString record(const QString &part) const { return home.filePath(u"record."_s + part); }
};

PlanItem terminalItem()
{
    PlanItem item;
    item.id = u"report"_s;
    item.title = u"Bericht"_s;
    item.category = Category::Project;
    item.duration = 1800;
    item.postponeCount = 2;
    return item;
}

} // namespace

class TestAgentTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (qEnvironmentVariableIsEmpty("KOLVEXA_TEST_DISPLAY"))
            QSKIP("needs the test display of scripts/test");
    }

    void shouldResumeInTheProjectFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("quote") << u"it's"_s;
        QTest::newRow("blank") << u"two words"_s;
        QTest::newRow("newline") << u"one\ntwo"_s;
        QTest::newRow("leading dash") << u"-rf"_s;
        // Run by a shell, this name would leave a file "pwned" behind.
        QTest::newRow("expansion") << u"$(touch pwned)"_s;
    }

    void shouldResumeInTheProjectFolder()
    {
        QFETCH(QString, folder);
        TerminalRig rig;
        AgentTerminal terminal = rig.terminal();
        Handoff handoff;
        handoff.project = rig.home.filePath(folder);
        // The document is not created, since only its path has to reach the prompt unchanged, with
        // its quote, blank and line break.
        handoff.path = handoff.project + u"/-it's a\nnote.md"_s;
        QVERIFY(QDir().mkpath(handoff.project));

        terminal.resume(handoff, rig.done());
        QTRY_VERIFY_WITH_TIMEOUT(rig.opened.has_value(), 20000);
        QVERIFY(*rig.opened);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.record(u"done"_s)), 20000);
        QCOMPARE(QString::fromUtf8(terminalRead(rig.record(u"folder"_s))), handoff.project + u'\n');
        QCOMPARE(QString::fromUtf8(terminalRead(rig.record(u"argument"_s))), ShellQuote::resumePrompt(handoff.path));
        QCOMPARE(terminalRead(rig.record(u"count"_s)), "1");
        QVERIFY(!QFile::exists(rig.home.filePath(u"pwned"_s)));
        // A missing folder gives an empty list too, so this holds whether or not "tmp" was made.
        QCOMPARE(QDir(rig.home.filePath(u".kolvexa/tmp"_s)).entryList(QDir::Files), QStringList());
    }

    void shouldHandATaskOverInTheHomeFolder()
    {
        TerminalRig rig;
        AgentTerminal terminal = rig.terminal();
        const QDateTime now(QDate(2026, 3, 2), QTime(8, 5, 7), Qt::UTC);
        const Calendar calendar(QTimeZone("Europe/Berlin"));
        // A second hand-over in the same second gets a file of its own.
        const auto first = terminal.writeAgentTask(terminalItem(), now, calendar);
        QVERIFY(first);
        terminal.handOver(terminalItem(), now, calendar, rig.done());
        QTRY_VERIFY_WITH_TIMEOUT(rig.opened.has_value(), 20000);
        QVERIFY(*rig.opened);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.record(u"done"_s)), 20000);
        // The name uses the calendar's time: 08:05:07 UTC is 09:05:07 in Berlin in March before
        // summer time, and "-1" marks the second file of that second.
        const QString task = rig.home.filePath(u".kolvexa/handoffs/2026-03-02_090507-1_agent-task.md"_s);
        QCOMPARE(QString::fromUtf8(terminalRead(rig.record(u"folder"_s))), rig.home.path() + u'\n');
        QCOMPARE(QString::fromUtf8(terminalRead(rig.record(u"argument"_s))), ShellQuote::taskPrompt(task));
        QVERIFY(terminalRead(task).contains("- Bisher 2× verschoben\n"));
        // Nobody else may read it: group and others have no bits.
        QCOMPARE(int(QFile(task).permissions() & 0x77), 0);
        QVERIFY(QFile::exists(*first));
    }

    void shouldChangeNothingWithoutAnAgentOrATerminal_data()
    {
        QTest::addColumn<bool>("withAgent");
        QTest::addColumn<QString>("terminal");
        QTest::newRow("no agent") << false << u"xterm"_s;
        // `true` starts and ends well without running the command it is given, so a started
        // terminal alone must not count as success.
        QTest::newRow("terminal that runs nothing") << true << u"true"_s;
        QTest::newRow("no terminal") << true << u"no-such-terminal"_s;
    }

    void shouldChangeNothingWithoutAnAgentOrATerminal()
    {
        QFETCH(bool, withAgent);
        QFETCH(QString, terminal);
        TerminalRig rig(withAgent);
        // Must come before rig.terminal(), which hands the environment over.
        rig.environment.insert(u"TERMINAL"_s, terminal);
        AgentTerminal agentTerminal = rig.terminal(std::chrono::milliseconds(1000));
        agentTerminal.handOver(terminalItem(), QDateTime::currentDateTimeUtc(), Calendar(QTimeZone::utc()), rig.done());
        QTRY_VERIFY_WITH_TIMEOUT(rig.opened.has_value(), 10000);
        QVERIFY(!*rig.opened);
        QCOMPARE(QDir(rig.home.filePath(u".kolvexa/handoffs"_s)).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(rig.home.filePath(u".kolvexa/tmp"_s)).entryList(QDir::Files), QStringList());
    }
};

} // namespace tst_agentterminal

QTEST_GUILESS_MAIN(tst_agentterminal::TestAgentTerminal)
#include "tst_agentterminal.moc"
