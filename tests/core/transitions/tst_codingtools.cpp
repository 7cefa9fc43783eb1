// The coding-tool catalogue: its identifiers, which tool a command-line program is, and the rows
// of locked applications the Feierabend screen lists.

#include "transitions/CodingTools.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_codingtools {

namespace {

// Looks a tool up by its identifier, so that the rows below carry the real catalogue entry with
// its name.
CodingTool tool(const QString &id)
{
    for (const CodingTool &tool : CodingTools::catalog()) {
        if (tool.id == id)
            return tool;
    }
    // Ends the whole test program, not just one row: a mistyped identifier in a table is a mistake
    // in the test. As qFatal does not return, no value is needed after it.
    qFatal("no tool %s", qPrintable(id));
}

using Rows = QList<LockedApp>;
using Detected = QList<DetectedTool>;

const QString terminal = u"com.apple.Terminal"_s;
const QString notes = u"org.gnome.Notes"_s;
const QString cursor = u"com.todesktop.230313mzl4w4u92"_s;

} // namespace

class CodingToolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allBundleIDsShouldFollowTheCatalogue();
    void cliToolShouldBeFoundByTheProgramsName_data();
    void cliToolShouldBeFoundByTheProgramsName();
    void lockedAppsShouldListPlainRowsThenTools_data();
    void lockedAppsShouldListPlainRowsThenTools();
    void lockedAppsShouldCompareThroughTheGivenMatch();
};

// Pins the count, both ends and two neighbours of the flattened list, so a new catalogue entry or
// a changed order shows up here.
void CodingToolsTest::allBundleIDsShouldFollowTheCatalogue()
{
    const QStringList ids = CodingTools::allBundleIDs();
    QCOMPARE(ids.size(), 13);
    QCOMPARE(ids.first(), u"com.anthropic.claudefordesktop"_s);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(ids.mid(3, 2), (QStringList { u"com.microsoft.VSCode"_s, u"com.microsoft.VSCodeInsiders"_s }));
    QCOMPARE(ids.last(), u"dev.warp.Warp-Stable"_s);
}

void CodingToolsTest::cliToolShouldBeFoundByTheProgramsName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tool");

    // The last part of this path is a version number, so the tool has to be recognised by the
    // claude/versions folders above it. The next row shows that versions alone is not enough.
    QTest::newRow("versioned install") << u"/home/u/.local/share/claude/versions/2.0.1"_s << u"claude-code"_s;
    QTest::newRow("versions without claude") << u"versions/2.0.1"_s << QString();
    QTest::newRow("bare name") << u"claude"_s << u"claude-code"_s;
    // Empty parts between or after slashes are passed over, which leaves codex as the program's
    // name.
    QTest::newRow("codex, doubled slashes") << u"//usr/bin//codex/"_s << u"codex"_s;
    // The name has to match as a whole; a shared beginning does not count.
    QTest::newRow("similar name") << u"/usr/bin/claude-helper"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only slashes") << u"///"_s << QString();
}

void CodingToolsTest::cliToolShouldBeFoundByTheProgramsName()
{
    QFETCH(QString, path);
    QFETCH(QString, tool);

    // No tool and an empty identifier look the same here, so the table writes QString() for none.
    QCOMPARE(CodingTools::cliToolID(path).value_or(QString()), tool);
}

void CodingToolsTest::lockedAppsShouldListPlainRowsThenTools_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<Detected>("detected");
    QTest::addColumn<bool>("toolsLocked");
    QTest::addColumn<Rows>("rows");

    // The last flag of a detected tool comes back as the last flag of its row, true for the
    // terminal and false for the cursor entry.
    const DetectedTool terminalRunning { tool(u"terminal"_s), terminal, true };
    const DetectedTool cursorFound { tool(u"cursor"_s), cursor, false };
    const DetectedTool claudeCode { tool(u"claude-code"_s), std::nullopt, true };
    const LockedApp notesRow { notes, notes, std::nullopt, false };
    const LockedApp terminalRow { terminal, terminal, u"Terminal"_s, true };

    // The terminal is both blocked and detected. It leaves the plain rows and comes after them
    // under its tool name, which is why notes is first although it is listed second.
    QTest::newRow("blocked tool shown once, as a tool")
        << QStringList { terminal, notes } << Detected { terminalRunning } << false << Rows { notesRow, terminalRow };
    // With the tools locked, a detected tool gets a row without being in the blocked list, as the
    // cursor entry does here.
    QTest::newRow("all tools locked") << QStringList { terminal, notes } << Detected { terminalRunning, cursorFound }
                                      << true << Rows { notesRow, terminalRow, { cursor, cursor, u"Cursor"_s, false } };
    // Without an application, the tool's own identifier becomes the identifier of the row.
    QTest::newRow("command-line tool") << QStringList {} << Detected { claudeCode } << true
                                       << Rows { { u"claude-code"_s, std::nullopt, u"Claude Code"_s, true } };
    QTest::newRow("nothing blocked, tools free")
        << QStringList {} << Detected { terminalRunning, cursorFound } << false << Rows {};
    // A tool row needs a detected tool. Without one the blocked identifiers stay plain, and
    // duplicates are kept.
    QTest::newRow("blocked catalogue tool not detected, twice")
        << QStringList { cursor, cursor } << Detected {} << false
        << Rows { { cursor, cursor, std::nullopt, false }, { cursor, cursor, std::nullopt, false } };
    // The row takes its application from the blocked list but keeps the tool's identifier, as the
    // detection itself named no application.
    QTest::newRow("found without an application: the blocked one")
        << QStringList { cursor } << Detected { { tool(u"cursor"_s), std::nullopt, false } } << false
        << Rows { { u"cursor"_s, cursor, u"Cursor"_s, false } };
}

void CodingToolsTest::lockedAppsShouldListPlainRowsThenTools()
{
    QFETCH(QStringList, base);
    QFETCH(Detected, detected);
    QFETCH(bool, toolsLocked);
    QFETCH(Rows, rows);

    QCOMPARE(CodingTools::lockedApps(base, detected, toolsLocked), rows);
}

void CodingToolsTest::lockedAppsShouldCompareThroughTheGivenMatch()
{
    // A blocked list that names the terminal by its desktop identifier.
    const auto same = [](const QString &catalogueID, const QString &blockedID) {
        // The comparison is not symmetric: the catalogue's identifier comes first and the blocked
        // one second, and swapped arguments would miss the pair.
        return catalogueID == blockedID || (catalogueID == terminal && blockedID == u"xterm"_s);
    };
    const Rows rows
        = CodingTools::lockedApps({ u"xterm"_s }, { { tool(u"terminal"_s), u"xterm"_s, true } }, false, same);
    // One row proves that the match worked both ways: xterm was recognised as a blocked tool and
    // was not listed a second time as a plain application.
    QCOMPARE(rows, (Rows { { u"xterm"_s, u"xterm"_s, u"Terminal"_s, true } }));
}

} // namespace tst_codingtools

QTEST_APPLESS_MAIN(tst_codingtools::CodingToolsTest)
#include "tst_codingtools.moc"
