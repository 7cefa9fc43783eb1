/*
 * Checks the handoff code by feeding it small literal inputs and comparing each result with an
 * exact expected value. The subjects are text cleaning, the break marker, handoff documents, agent
 * runs, hook settings, shell quoting and the choice of a finished break. Times hang on one fixed
 * instant, which the helper functions shift by seconds, so no check reads the clock and limits can
 * be tested to the second. Where a slot has a twin ending in _data, Qt Test runs the twin first
 * and then calls the slot once per row. Only the shell quoting check leaves the process, by
 * starting real shells.
 */
#include "RecordMetaTypes.h"
#include "handoffs/AgentRun.h"
#include "handoffs/AgentTask.h"
#include "handoffs/BreakMarker.h"
#include "handoffs/FeierabendHandoffs.h"
#include "handoffs/Handoff.h"
#include "handoffs/HandoffSession.h"
#include "handoffs/HandoffSummary.h"
#include "handoffs/HandoffTrigger.h"
#include "handoffs/HookSettings.h"
#include "handoffs/LongRunSummary.h"
#include "handoffs/SafeText.h"
#include "handoffs/SessionKey.h"
#include "handoffs/ShellQuote.h"
#include "model/DaySettings.h"
#include "model/PlanItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_handoffs {

namespace {

// The instant that serves as "now" and as the start of most items. It is 1772452800 in epoch
// seconds, a number the run files below spell out, so changing it means changing those literals
// too.
const QDateTime t0 = QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// Negative values lie before t0, so at(-300) reads as "300 seconds ago" wherever at(0) is passed
// as now.
QDateTime at(qint64 seconds)
{
    return t0.addSecs(seconds);
}

// Sets only the path, session and creation time; tests that need a goal, branch or sections fill
// them in afterwards.
Handoff doc(const QString &path, std::optional<QString> session, qint64 created)
{
    Handoff h;
    h.path = path;
    h.sessionID = std::move(session);
    h.created = at(created);
    return h;
}

// Builds a run from offsets to t0. Without a third argument, or with {}, finishedAt stays empty
// and the run counts as still going; note that 0 is a real finish time, namely t0.
AgentRun run(qint64 started, qint64 active, std::optional<qint64> finished = std::nullopt, const QString &id = u"r"_s)
{
    AgentRun r;
    r.id = id;
    r.startedAt = at(started);
    r.lastActivity = at(active);
    if (finished)
        r.finishedAt = at(*finished);
    return r;
}

// Bytes that don't parse, or whose top level is a list, give an empty object, so a bad result
// shows up as missing keys in the comparison.
QJsonObject object(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Walks hooks, then the event, then each group's own "hooks" list, and flattens the commands in
// file order. An absent event gives an empty list, and an entry without a command gives an empty
// string.
QStringList commandsOf(const QByteArray &bytes, const QString &event)
{
    QStringList commands;
    for (const QJsonValue &group : object(bytes).value("hooks"_L1).toObject().value(event).toArray()) {
        for (const QJsonValue &entry : group.toObject().value("hooks"_L1).toArray())
            commands.append(entry.toObject().value("command"_L1).toString());
    }
    return commands;
}

} // namespace

// Holds no fields: each slot builds its own input, so slots can run alone or in another order
// without affecting each other.
class TestHandoffs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldMakeTextsOneLine_data()
    {
        // Column names and types must match the QFETCH calls in the slot of the same name without
        // _data, or the fetch aborts the test.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("ellipsis");
        QTest::addColumn<QString>("expected");
        const QString sixtyOne = QString(61, u'x');
        QTest::newRow("empty") << QString() << 60 << true << QString();
        QTest::newRow("breaks and tabs") << u"a\nb\t c"_s << 60 << true << u"a b c"_s;
        // No-break space, line separator, CRLF and a control character all count as white space
        // here: runs shrink to one blank, and those at the ends go.
        QTest::newRow("ends and runs of white space") << u"\u00a0 a \u2028\r\n b \u0007"_s << 60 << true << u"a b"_s;
        // The ellipsis is part of the limit: 61 characters cut to 60 leave 59 of the text plus the
        // sign.
        QTest::newRow("cut with ellipsis") << sixtyOne << 60 << true << QString(59, u'x') + u"…"_s;
        QTest::newRow("cut without") << sixtyOne << 60 << false << QString(60, u'x');
        // With a limit of 1 the ellipsis would take the only place, so the first character is kept
        // instead.
        QTest::newRow("no ellipsis below 2") << u"abc"_s << 1 << true << u"a"_s;
        // Dropping the joiner splits the combined emoji into its two parts, which both stay.
        QTest::newRow("zero-width joiner dropped") << u"👩\u200d💻"_s << 60 << true << u"👩💻"_s;
        // The limit counts visible characters, not code units: three accented letters cut to 2
        // leave two, which is four code units, and no accent is torn from its letter.
        QTest::newRow("accent counts once") << u"e\u0301e\u0301e\u0301"_s << 2 << false << u"e\u0301e\u0301"_s;
    }
    void shouldMakeTextsOneLine()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, ellipsis);
        QFETCH(QString, expected);
        QCOMPARE(SafeText::line(text, limit, ellipsis), expected);
    }

    void shouldKeySessions()
    {
        // Each character outside the accepted set becomes one underscore, so the length holds:
        // blank, slash, dot and ü give four underscores. Letters, digits and hyphens pass, which
        // leaves UUIDs unchanged.
        QCOMPARE(SessionKey::sanitizedID(u"a b/c.dü"_s), u"a_b_c_d_"_s);
        QCOMPARE(SessionKey::sanitizedID(u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s),
            u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s);
        // Replacement goes by code point. The combining accent is one of its own, so "e" survives
        // and an underscore follows; the emoji, two UTF-16 units but one code point, gives a
        // single underscore.
        QCOMPARE(SessionKey::sanitizedID(u"e\u0301"_s), u"e_"_s);
        QCOMPARE(SessionKey::sanitizedID(u"😀"_s), u"_"_s);
    }

    void shouldWriteAndReadTheMarker()
    {
        PlanItem lunch;
        // The newline and the double blank check that the title is cleaned before it is stored: it
        // is expected below as "Mittag mit /Team".
        lunch.title = u"Mittag\n mit  /Team"_s;
        lunch.start = t0;
        // The fraction is cut, not rounded: 12:00:00 plus 3600.7 s is written as 1772456400, which
        // is 13:00:00 exactly.
        lunch.duration = 3600.7;
        const BreakMarker marker = BreakMarker::forItem(lunch, u"5F3C2B1A-0000-4000-8000-00000000ABCD"_s);
        const QByteArray bytes = marker.encoded();
        // The comparison is byte for byte: sorted keys, a blank on both sides of the colon, an
        // unescaped slash and no final newline are all part of the format.
        QCOMPARE(bytes,
            QByteArray("{\n  \"blockTitle\" : \"Mittag mit /Team\",\n  \"endsAt\" : 1772456400,\n"
                       "  \"handoffDir\" : \"~/.kolvexa/handoffs\",\n"
                       "  \"id\" : \"5F3C2B1A-0000-4000-8000-00000000ABCD\",\n"
                       "  \"startsAt\" : \"2026-03-02T12:00:00Z\"\n}"));
        QCOMPARE(BreakMarker::decoded(bytes), marker);
        QVERIFY(marker.describes(lunch));

        // Matching works on whole seconds, as the marker stores no more. Start 12:00:00.5 is cut
        // to 12:00:00, and 0.5 + 3600.2 = 3600.7 s is cut to the same end as before; a start one
        // full second later no longer matches.
        PlanItem later = lunch;
        later.start = t0.addMSecs(500);
        later.duration = 3600.2;
        QVERIFY(marker.describes(later));
        later.start = t0.addSecs(1);
        QVERIFY(!marker.describes(later));
        // A title longer than the limit must be shortened the same way when comparing as when
        // writing, or a marker would not recognise its own item. The cut to 60 here adds no
        // ellipsis.
        PlanItem longer = lunch;
        longer.title = QString(70, u'a');
        QVERIFY(BreakMarker::forItem(longer, u"x"_s).describes(longer));
        QCOMPARE(BreakMarker::forItem(longer, u"x"_s).blockTitle, QString(60, u'a'));
    }

    void shouldReadOnlyWholeMarkers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("hasEnd");
        // Holds all the required keys without the outer braces, so that rows can append an end
        // before closing the object.
        const QByteArray base = R"("blockTitle":"t","handoffDir":"d","id":"i","startsAt":"2026-03-02T12:00:00Z")";
        QTest::newRow("no end") << "{" + base + "}" << true << false;
        // A null end counts as no end, and unknown keys are ignored whatever their type.
        QTest::newRow("null end, extra key") << "{" + base + R"(,"endsAt":null,"x":[1]})" << true << false;
        QTest::newRow("end") << "{" + base + R"(,"endsAt":1772456400})" << true << true;
        // An end of the wrong type makes the whole marker unreadable; it isn't treated as a marker
        // without an end.
        QTest::newRow("end as text") << "{" + base + R"(,"endsAt":"a[$(touch p)]"})" << false << false;
        QTest::newRow("fractional end") << "{" + base + R"(,"endsAt":1.5})" << false << false;
        // Fractions are refused in the start as well as in the end, though both would parse as a
        // time or a number.
        QTest::newRow("fractional start")
            << QByteArray(R"({"blockTitle":"t","handoffDir":"d","id":"i","startsAt":"2026-03-02T12:00:00.5Z"})")
            << false << false;
        QTest::newRow("missing id") << QByteArray(
            R"({"blockTitle":"t","handoffDir":"d","startsAt":"2026-03-02T12:00:00Z"})")
                                    << false << false;
        QTest::newRow("array") << QByteArray("[]") << false << false;
    }
    void shouldReadOnlyWholeMarkers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(bool, hasEnd);
        const auto marker = BreakMarker::decoded(json);
        QCOMPARE(marker.has_value(), readable);
        if (marker) {
            QCOMPARE(marker->endsAt.has_value(), hasEnd);
            PlanItem item;
            item.title = u"t"_s;
            item.start = t0;
            item.duration = 3600;
            // The item runs from 12:00 to 13:00, exactly the span of the "end" row. A marker
            // without an end is readable but describes no such item, hence the comparison with
            // hasEnd.
            QCOMPARE(marker->describes(item), hasEnd);
        }
    }

    void shouldParseDocuments()
    {
        // The literal packs many edge cases into one document: CRLF line ends, "-" and "(none)" as
        // empty values, an unknown key whose value holds a colon, headings in capitals,
        // near-headings and a section that occurs twice.
        const QString text = u"---\r\nproject: \"/home/u/app\"\r\nbranch: -\r\nsession_id: abc-1\r\n"
                             "created: 2026-03-02T13:00:00.250+01:00\r\nprogress: 75%\r\ngoal: (none)\r\n"
                             "eta: 2026-03-02T18:00:00Z\r\nnote: a: b\r\n---\r\n# Title\r\n## Stand\r\n"
                             "Tests laufen. Deploy fehlt.\r\n\r\n## NÄCHSTE SCHRITTE\r\n- 1. Tests\r\n  2) Review\r\n"
                             "### Not a section\r\n ## nor this\r\n## Wichtige Pfade\r\n  - src/a.cpp\r\n-  b\r\nc\r\n"
                             "## Offene Fragen\r\nWarum?\r\n## Offene Fragen\r\nWie?\r\n"_s;
        const Handoff h = HandoffParser::parse(text, u"/h/a.md"_s, t0);
        // Front matter values are taken as they stand, so the quotes remain part of the project.
        QCOMPARE(h.project, u"\"/home/u/app\""_s);
        QCOMPARE(h.branch, std::nullopt);
        QCOMPARE(h.sessionID, u"abc-1"_s);
        // The offset is applied and milliseconds survive: 13:00:00.250 at +01:00 is 12:00:00.250
        // UTC.
        QCOMPARE(h.created, QDateTime(QDate(2026, 3, 2), QTime(12, 0, 0, 250), Qt::UTC));
        QCOMPARE(h.progress, 75);
        QCOMPARE(h.goal, std::nullopt);
        QCOMPARE(h.eta, QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC));
        QCOMPARE(h.stand, u"Tests laufen. Deploy fehlt."_s);
        // A heading needs "## " at the very start of the line. "### Not a section" and the
        // indented "## nor this" therefore stay as steps, trimmed at the ends. List markers and
        // numbers are kept here; HandoffSummary removes them later.
        QCOMPARE(
            h.nextSteps, (QStringList { u"- 1. Tests"_s, u"2) Review"_s, u"### Not a section"_s, u"## nor this"_s }));
        // Paths lose one leading "- " and nothing more, so "-  b" keeps its second blank and
        // becomes " b"; a line without a marker is taken whole.
        QCOMPARE(h.importantPaths, (QStringList { u"src/a.cpp"_s, u" b"_s, u"c"_s }));
        // The second section of the same name is appended to the first with a newline rather than
        // replacing it.
        QCOMPARE(h.openQuestions, u"Warum?\nWie?"_s);
        // The CRLF document reads exactly like its LF form.
        QString lf = text;
        lf.remove(u'\r');
        QCOMPARE(HandoffParser::parse(lf, u"/h/a.md"_s, t0), h);
    }

    void shouldFallBackWithoutFrontMatter()
    {
        // Without front matter the sections are still read, and the creation time falls back to
        // the one passed in.
        const Handoff bare = HandoffParser::parse(u"## Stand\nAlles gut"_s, u"/h/b.md"_s, t0);
        QCOMPARE(bare.project, QString());
        QCOMPARE(bare.sessionID, std::nullopt);
        QCOMPARE(bare.created, t0);
        QCOMPARE(bare.stand, u"Alles gut"_s);
        // Front matter that is never closed counts as none: its project is ignored, yet the
        // section after it is found.
        const Handoff unclosed = HandoffParser::parse(u"---\nproject: x\n## Stand\nda"_s, u"/h/c.md"_s, t0);
        QCOMPARE(unclosed.project, QString());
        QCOMPARE(unclosed.stand, u"da"_s);
        // A date without a time is not accepted as creation time. Read as midnight it would differ
        // from t0, which is noon, so the comparison shows that the fallback was used.
        const Handoff dated
            = HandoffParser::parse(u"---\ncreated: 2026-03-02\nbranch:\ngoal: ship\n---"_s, u"/h/d.md"_s, t0);
        QCOMPARE(dated.created, t0);
        QCOMPARE(dated.branch, std::nullopt);
        QCOMPARE(dated.goal, u"ship"_s);
    }

    void shouldReadPercents_data()
    {
        // Kept as an optional so that "no number" differs from 0; QFETCH has to name the very same
        // type.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("percent sign") << u" 75 %"_s << std::optional(75);
        // Whole numbers outside 0 to 100 are pulled to the nearer end: 150 gives 100 and -5 gives
        // 0.
        QTest::newRow("above") << u"150"_s << std::optional(100);
        QTest::newRow("negative") << u"-5"_s << std::optional(0);
        QTest::newRow("plus") << u"+40"_s << std::optional(40);
        QTest::newRow("fraction") << u"4.5"_s << std::optional<int>();
        QTest::newRow("word") << u"viel"_s << std::optional<int>();
        QTest::newRow("empty") << u"%"_s << std::optional<int>();
        QTest::newRow("inner blank") << u"4 5"_s << std::optional<int>();
        // A number too large to parse gives no value; it is not pulled down to 100 like 150.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << std::optional<int>();
    }
    void shouldReadPercents()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(HandoffParser::percent(text), expected);
    }

    void shouldReadRunFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("finished");
        // The lines are start in epoch seconds, project and, once the run is over, the finish.
        QTest::newRow("running") << u"1772452800\n/p\n"_s << true << u"/p"_s << false;
        // Blanks and tabs around the start are tolerated.
        QTest::newRow("finished") << u" 1772452800\t\n/p\n1772456400\n"_s << true << u"/p"_s << true;
        // An unreadable finish doesn't spoil the file; the run just counts as still going.
        QTest::newRow("odd finish") << u"1772452800\n/p\nsoon"_s << true << u"/p"_s << false;
        // A fractional start is accepted, unlike the exponent form below, and a missing second
        // line leaves the project empty.
        QTest::newRow("fraction") << u"1772452800.5"_s << true << QString() << false;
        QTest::newRow("no number") << u"gestern\n/p"_s << false << QString() << false;
        QTest::newRow("exponent") << u"1e9\n/p"_s << false << QString() << false;
        // A carriage return after the number makes the file unreadable, while handoff documents
        // accept CRLF.
        QTest::newRow("crlf") << u"1772452800\r\n/p\r\n"_s << false << QString() << false;
    }
    void shouldReadRunFiles()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, project);
        QFETCH(bool, finished);
        // The last argument becomes lastActivity, whatever the text says; the id is also passed in
        // and not read from the text.
        const auto r = AgentRuns::claudeRun(u"s1"_s, text, at(10));
        QCOMPARE(r.has_value(), read);
        if (r) {
            QCOMPARE(r->id, u"s1"_s);
            QCOMPARE(r->project, project);
            QCOMPARE(r->finishedAt.has_value(), finished);
            QCOMPARE(r->lastActivity, at(10));
        }
    }

    void shouldReadCodexFirstLines()
    {
        // The directory inside "payload" wins over the one at the top level, which is used only
        // when the inner one is absent.
        QCOMPARE(AgentRuns::codexRun(u"a.jsonl"_s, u"{\"payload\":{\"cwd\":\"/in\"},\"cwd\":\"/top\"}"_s, at(0), at(5))
                     .project,
            u"/in"_s);
        QCOMPARE(AgentRuns::codexRun(u"a.jsonl"_s, u"{\"cwd\":\"/top\"}"_s, at(0), at(5)).project, u"/top"_s);
        // A line that is cut off still yields a run, only without a project, since both times come
        // from the arguments.
        const AgentRun broken = AgentRuns::codexRun(u"a.jsonl"_s, u"{\"cwd\":"_s, at(0), at(5));
        QCOMPARE(broken.project, QString());
        QCOMPARE(broken.source, AgentSource::Codex);
        QCOMPARE(broken.startedAt, at(0));
        QCOMPARE(broken.finishedAt, std::nullopt);
    }

    void shouldFindLongRuns_data()
    {
        QTest::addColumn<AgentRun>("r");
        QTest::addColumn<bool>("isLong");
        // Long means started at least 1800 s ago, active less than 300 s ago and not finished.
        // Each row sits on or one second beside a limit: 299 s of silence passes, 300 s doesn't,
        // and an age of 1799 s is too short.
        QTest::newRow("active, long") << run(-1800, -299) << true;
        QTest::newRow("silent") << run(-1800, -300) << false;
        QTest::newRow("too short") << run(-1799, 0) << false;
        QTest::newRow("finished") << run(-4000, 0, 0) << false;
    }
    void shouldFindLongRuns()
    {
        QFETCH(AgentRun, r);
        QFETCH(bool, isLong);
        QCOMPARE(AgentRuns::longRunning({ r }, at(0)).size(), isLong ? 1 : 0);
    }

    void shouldSortLongRunsStably()
    {
        // The oldest start comes first. "b" and "c" started together, so their order in the input
        // must survive the sort.
        const QList<AgentRun> runs { run(-2000, 0, {}, u"b"_s), run(-3000, 0, {}, u"a"_s), run(-2000, 0, {}, u"c"_s) };
        QStringList ids;
        for (const AgentRun &r : AgentRuns::longRunning(runs, at(0)))
            ids.append(r.id);
        QCOMPARE(ids, (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    }

    void shouldAnnounceFinishedLongRuns_data()
    {
        QTest::addColumn<AgentRun>("r");
        QTest::addColumn<bool>("due");
        QTest::newRow("finished 119 s ago") << run(-3000, -119, -119) << false;
        // A finished run is held back until 120 s have passed since its end.
        QTest::newRow("finished 120 s ago") << run(-3000, -120, -120) << true;
        // Activity up to one second after the finish still belongs to the ending; at two seconds,
        // as in the next row, the run counts as resumed and is not announced.
        QTest::newRow("active 1 s after finish") << run(-3000, -199, -200) << true;
        QTest::newRow("resumed") << run(-3000, -198, -200) << false;
        // Without a finish, 300 s of silence counts as the end. The length then runs to the last
        // activity: 2100 - 300 = 1800 s just qualifies, while 2099 - 300 = 1799 s below doesn't.
        QTest::newRow("silent 300 s") << run(-2100, -300) << true;
        QTest::newRow("silent 299 s") << run(-2100, -299) << false;
        QTest::newRow("lasted 1799 s") << run(-2099, -300) << false;
        // The other end of the range: an end 21600 s ago is already too old to announce.
        QTest::newRow("ended 6 h ago") << run(-30000, -21600, -21600) << false;
        QTest::newRow("announced") << run(-3000, -200, -200, u"told"_s) << false;
    }
    void shouldAnnounceFinishedLongRuns()
    {
        QFETCH(AgentRun, r);
        QFETCH(bool, due);
        // The set holds ids already announced. Only the last row uses "told"; the others keep the
        // default id "r".
        QCOMPARE(AgentRuns::toAnnounce({ r }, at(0), { u"told"_s }).size(), due ? 1 : 0);
    }

    void shouldSummariseALongRun()
    {
        AgentRun r = run(-4000, 0);
        r.project = u"/home/u/kolvexa/"_s;
        Handoff h = doc(u"/h/a.md"_s, u"s"_s, -10);
        // The goal is cut to 80 including the ellipsis, so 79 letters remain of the 90.
        h.goal = QString(90, u'g');
        h.progress = 40;
        // One second in the past: an expected end that has gone by is left out of the summary
        // instead of being shown.
        h.eta = at(-1);
        const LongRunSummary summary = AgentRuns::summary(r, &h, at(0));
        QCOMPARE(summary.project, u"kolvexa"_s);
        QCOMPARE(summary.goal, QString(79, u'g') + u"…"_s);
        QCOMPARE(summary.progress, 40);
        QCOMPARE(summary.eta, std::nullopt);
        QCOMPARE(summary.since, at(-4000));
        // A run without a document is allowed; the fields that only a document could supply stay
        // empty.
        QCOMPARE(AgentRuns::summary(r, nullptr, at(0)).goal, std::nullopt);
    }

    void shouldReadQuestionFiles()
    {
        const QString suffix = AskedSession::suffix(u"M:1"_s);
        QCOMPARE(suffix, u".M_1.asked"_s);
        // The session id is the file name minus the suffix, whose length the caller supplies. The
        // lines are project, target and an optional "long".
        const AskedSession full = AskedSession::fromFile(u"s1"_s + suffix, u"/p\n/h/s1.md\nlong\n"_s, suffix.size());
        QCOMPARE(full, (AskedSession { u"s1"_s, u"/p"_s, u"/h/s1.md"_s, true }));
        // The third line must be exactly "long"; a capital letter or a trailing blank means not
        // long.
        QVERIFY(!AskedSession::fromFile(u"s1"_s + suffix, u"/p\n/t\nLong"_s, suffix.size()).isLong);
        QVERIFY(!AskedSession::fromFile(u"s1"_s + suffix, u"/p\n/t\nlong "_s, suffix.size()).isLong);
        QCOMPARE(AskedSession::fromFile(u"s1"_s + suffix, u"/p"_s, suffix.size()).target, QString());
    }

    void shouldJoinAskedSessionsWithTheirDocuments()
    {
        // Each session covers one way to join: by session key, by target path, and not at all.
        const QList<AskedSession> asked {
            { u"s_1"_s, u"/p1"_s, u"/h/elsewhere.md"_s, true },
            { u"s2"_s, u"/p2"_s, u"/h/s2.md"_s, false },
            { u"s3"_s, u"/p3"_s, u"/h/s3.md"_s, false },
        };
        const QList<Handoff> docs {
            doc(u"/h/x.md"_s, u"s.1"_s, 3), // its key is s_1
            doc(u"/h/s2.md"_s, u"other"_s, 2), // at s2's target
            doc(u"/h/free.md"_s, std::nullopt, 1),
        };
        const QList<HandoffSession> sessions = HandoffSession::resolve(asked, docs);
        // Three asked sessions plus the one document nobody claimed. A document that was joined
        // must not turn up a second time on its own.
        QCOMPARE(sessions.size(), 4);
        // The id "s.1" sanitises to "s_1", so the key matches although the target names another
        // file; the path then follows the document found, not the target.
        QCOMPARE(sessions[0].handoff->path, u"/h/x.md"_s);
        QCOMPARE(sessions[0].path, u"/h/x.md"_s);
        QVERIFY(sessions[0].isLong);
        QCOMPARE(sessions[1].handoff->path, u"/h/s2.md"_s);
        // With no document the session still appears, and its path is the target from the question
        // file.
        QCOMPARE(sessions[2].handoff, std::nullopt);
        QCOMPARE(sessions[2].path, u"/h/s3.md"_s);
        // A document without a session id uses its own path as the id, and is never long since no
        // question file says so.
        QCOMPARE(sessions[3].sessionID, u"/h/free.md"_s);
        QVERIFY(!sessions[3].isLong);
    }

    void shouldKeepTheNewestDocumentPerSession()
    {
        // Listed newest first. Of the three for session "a" only the first stays; a document
        // without a session has nothing to be grouped by and is kept.
        const QList<Handoff> docs { doc(u"/h/3.md"_s, u"a"_s, 3), doc(u"/h/2.md"_s, u"a"_s, 2),
            doc(u"/h/n.md"_s, std::nullopt, 2), doc(u"/h/1.md"_s, u"a"_s, 1) };
        const QList<Handoff> kept = Handoff::newestPerSession(docs);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].path, u"/h/3.md"_s);
        QCOMPARE(kept[1].path, u"/h/n.md"_s);
    }

    void shouldListOpenHandoffs()
    {
        const FeierabendHandoffs::Block window { at(0), at(100) };
        // The window includes its start and excludes its end, so the document at 0 counts and the
        // one at 100 doesn't.
        const QList<Handoff> docs { doc(u"/h/end.md"_s, u"e"_s, 100), doc(u"/h/new.md"_s, u"a"_s, 50),
            doc(u"/h/old.md"_s, u"a"_s, 10), doc(u"/h/start.md"_s, u"s"_s, 0) };
        auto paths = [](const QList<Handoff> &list) {
            QStringList out;
            for (const Handoff &h : list)
                out.append(h.path);
            return out;
        };
        QCOMPARE(paths(FeierabendHandoffs::open(docs, window, {})), (QStringList { u"/h/new.md"_s, u"/h/start.md"_s }));
        // Closing the newest document of a session must not bring back its older one: "old.md"
        // stays hidden.
        QCOMPARE(paths(FeierabendHandoffs::open(docs, window, { u"/h/new.md"_s })), QStringList { u"/h/start.md"_s });
        // Without a window no document is excluded by time, yet one per session still holds.
        QCOMPARE(paths(FeierabendHandoffs::open(docs, std::nullopt, {})),
            (QStringList { u"/h/end.md"_s, u"/h/new.md"_s, u"/h/start.md"_s }));
    }

    void shouldPruneClosedHandoffs()
    {
        const qint64 day = 86400;
        // An entry exactly 14 days old is dropped, one an hour younger stays, and one dated in the
        // future stays too.
        const QHash<QString, QDateTime> closed { { u"a"_s, at(-14 * day) }, { u"b"_s, at(-14 * day + 3600) },
            { u"c"_s, at(day) } };
        const auto kept = FeierabendHandoffs::pruned(closed, at(0));
        QCOMPARE(kept.size(), 2);
        QVERIFY(!kept.contains(u"a"_s));
    }

    void shouldTellTheRelease()
    {
        using FeierabendHandoffs::Release;
        // The kind follows from which arguments are present: a count above zero gives Joker, a
        // count of 0 with a time gives Emergency, a time alone gives HardMode with the count set
        // to 0, and neither gives Free.
        QCOMPARE(Release::from(2, std::nullopt).kind, Release::Kind::Joker);
        QCOMPARE(Release::from(0, at(0)).kind, Release::Kind::Emergency);
        QCOMPARE(Release::from(std::nullopt, at(0)), (Release { Release::Kind::HardMode, 0, at(0) }));
        QCOMPARE(Release::from(std::nullopt, std::nullopt).kind, Release::Kind::Free);
    }

    void shouldSummariseADocument()
    {
        Handoff h = doc(u"/h/2026-01-05-api.md"_s, u"a b"_s, 0);
        // Values made only of white space count as absent, here for the branch and below for the
        // goal.
        h.branch = u"\n"_s;
        h.stand = u"\n  \nTests laufen. Deploy fehlt."_s;
        h.nextSteps = { u"- 2. Tests schreiben"_s };
        h.goal = u" "_s;
        const HandoffSummary s = HandoffSummary::from(h);
        // With no project set, the file name without its extension stands in; once one is set, its
        // last path part is used even after a trailing slash.
        QCOMPARE(s.project, u"2026-01-05-api"_s);
        QCOMPARE(s.sessionID, u"a_b"_s);
        QCOMPARE(s.branch, std::nullopt);
        // Blank lines at the start are skipped before the first sentence is taken.
        QCOMPARE(s.stoppedAt, u"Tests laufen."_s);
        QCOMPARE(s.next, u"Tests schreiben"_s);
        QCOMPARE(s.goal, std::nullopt);
        h.project = u"/home/u/kolvexa/"_s;
        QCOMPARE(HandoffSummary::from(h).project, u"kolvexa"_s);
        // A full stop ends a sentence only when it isn't inside a number such as 1.2; with no end
        // found, the whole text is returned.
        QCOMPARE(HandoffSummary::firstSentence(u"Version 1.2 fertig"_s), u"Version 1.2 fertig"_s);
    }

    void shouldDropNumbering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("marker and number") << u"- 2. Tests schreiben"_s << u"Tests schreiben"_s;
        QTest::newRow("parenthesis") << u"12) Review"_s << u"Review"_s;
        // Digits go only together with a following "." or ")", so a count that is part of the
        // sentence survives.
        QTest::newRow("bare number") << u"3 Dinge prüfen"_s << u"3 Dinge prüfen"_s;
        // Only the list marker goes; the checkbox stays.
        QTest::newRow("checkbox") << u"* [ ] offen"_s << u"[ ] offen"_s;
        // The stop must not be followed directly by more text, or "1.5 Stunden" would shrink to "5
        // Stunden".
        QTest::newRow("decimal") << u"1.5 Stunden"_s << u"1.5 Stunden"_s;
        QTest::newRow("number alone") << u"42"_s << u"42"_s;
        // Nothing is left after the number, so the result is empty, whereas "42" without a stop
        // stays as it is.
        QTest::newRow("number and stop alone") << u"7."_s << QString();
    }
    void shouldDropNumbering()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HandoffSummary::dropNumbering(text), expected);
    }

    void shouldInstallOurHooks()
    {
        // The apostrophe in the path checks that the command is quoted for the shell: it appears
        // below as '\'' between two quoted parts.
        const QString script = u"/home/o'neil/.kolvexa/hooks/kolvexa-claude-hook.sh"_s;
        // A file of white space alone is treated like an empty one and gets a new document.
        const auto fresh = HookSettings::installing(QByteArray(" \n\t"), script);
        QVERIFY(!fresh.error);
        QVERIFY(fresh.bytes.endsWith("}\n"));
        QVERIFY(!fresh.bytes.contains("\\/"));
        QCOMPARE(object(fresh.bytes).keys(), QStringList { u"hooks"_s });
        QCOMPARE(commandsOf(fresh.bytes, u"Stop"_s),
            QStringList { u"sh '/home/o'\\''neil/.kolvexa/hooks/kolvexa-claude-hook.sh' Stop"_s });
        QVERIFY(HookSettings::isInstalled(fresh.bytes));

        // Another tool's hooks stay first, a shared group keeps the other entry, a second
        // install changes nothing, and an uninstall gives back exactly the other entries.
        const QByteArray theirs = R"({"model":"opus","n":12345678901234567,"hooks":{"Stop":[{"matcher":"x","hooks":[
            {"type":"command","command":"other-tool"},{"type":"command","command":"sh /old/kolvexa-claude-hook.sh Stop"}]}],
            "PreToolUse":[{"hooks":[{"type":"command","command":"lint"}]}]}})";
        const auto once = HookSettings::installing(theirs, script);
        QVERIFY(!once.error);
        QCOMPARE(HookSettings::installing(once.bytes, script).bytes, once.bytes);
        // The old entry pointed to the script in another directory. It is replaced by the new
        // command rather than kept beside it, so Stop doesn't run the script twice.
        QCOMPARE(commandsOf(once.bytes, u"Stop"_s),
            (QStringList { u"other-tool"_s, *HookSettings::command(script, u"Stop"_s) }));
        // This number lies above 2^53 and is odd, so a double can't hold it. It survives only if
        // integers stay integers through parsing and writing.
        QCOMPARE(object(once.bytes).value("n"_L1).toInteger(), 12345678901234567LL);
        const auto removed = HookSettings::uninstalling(once.bytes);
        QCOMPARE(commandsOf(removed.bytes, u"Stop"_s), QStringList { u"other-tool"_s });
        // An event whose list becomes empty is removed with its key; Stop remains because of the
        // other tool's entry.
        QVERIFY(!object(removed.bytes).value("hooks"_L1).toObject().contains(u"PostToolUse"_s));
        QCOMPARE(object(removed.bytes).value("model"_L1).toString(), u"opus"_s);
        QVERIFY(!HookSettings::containsOurs(removed.bytes));
    }

    void shouldLeaveFilesWithoutOurEntriesAlone()
    {
        const QByteArray mine = "{ \"a\" :1,\n\"hooks\":{}}";
        // The odd spacing is deliberate: with nothing to remove, the bytes come back as they were
        // instead of being written anew.
        QCOMPARE(HookSettings::uninstalling(mine).bytes, mine);
        const auto installed = HookSettings::installing(QByteArray("{\"a\":1}"), u"/k/kolvexa-claude-hook.sh"_s);
        // Here the "hooks" object came from the install, so it has to vanish as well. Objects are
        // compared since the install may change the layout.
        QCOMPARE(object(HookSettings::uninstalling(installed.bytes).bytes), (QJsonObject { { "a"_L1, 1 } }));
    }

    void shouldRefuseOddSettings_data()
    {
        using Kind = HookSettings::MergeError::Kind;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("hooks a list") << QByteArray(R"({"hooks":[]})") << int(Kind::HooksNotAnObject) << u"hooks"_s;
        // The detail names the key at fault: "hooks" for the object itself, or the event whose
        // value or group has the wrong shape.
        QTest::newRow("Stop an object") << QByteArray(R"({"hooks":{"Stop":{}}})") << int(Kind::HooksNotAnObject)
                                        << u"Stop"_s;
        QTest::newRow("group no object") << QByteArray(R"({"hooks":{"Stop":[1]}})") << int(Kind::HooksNotAnObject)
                                         << u"Stop"_s;
        QTest::newRow("top-level list") << QByteArray("[{}]") << int(Kind::NotAnObject) << QString();
        QTest::newRow("not JSON") << QByteArray("{\"a\":") << int(Kind::InvalidJSON) << QString();
        // The key looks like "hooks" on screen but starts with an invisible mark. The file is
        // refused rather than given a second, similar key.
        QTest::newRow("byte order mark inside a key")
            << QByteArray("{\"\xEF\xBB\xBFhooks\":{\"Stop\":[]}}") << int(Kind::InvalidJSON) << QString();
    }
    void shouldRefuseOddSettings()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        const auto result = HookSettings::installing(json, u"/k/kolvexa-claude-hook.sh"_s);
        QVERIFY(result.error);
        // A refusal returns no bytes, so callers have to look at the error before they write the
        // result.
        QVERIFY(result.bytes.isEmpty());
        QCOMPARE(int(result.error->kind), kind);
        if (!detail.isEmpty())
            QCOMPARE(result.error->detail, detail);
        QVERIFY(!HookSettings::isInstalled(json));
    }

    void shouldKeepAByteOrderMark()
    {
        const auto result
            = HookSettings::installing(QByteArray("\xEF\xBB\xBF{\"a\":1}"), u"/k/kolvexa-claude-hook.sh"_s);
        QVERIFY(!result.error);
        // The mark stays as the first three bytes of the output, and isInstalled below must be
        // able to read past it.
        QVERIFY(result.bytes.startsWith("\xEF\xBB\xBF{"));
        QVERIFY(HookSettings::isInstalled(result.bytes));
    }

    void shouldNotCallAPartialInstallInstalled()
    {
        // No value stands for a settings file that doesn't exist and is handled like an empty one.
        const auto full = HookSettings::installing(std::nullopt, u"/k/kolvexa-claude-hook.sh"_s);
        QJsonObject document = object(full.bytes);
        QJsonObject hooks = document.value("hooks"_L1).toObject();
        hooks.remove(u"PostToolUse"_s);
        document.insert("hooks"_L1, hooks);
        const QByteArray partial = QJsonDocument(document).toJson();
        // isInstalled needs an entry for every expected event, while one is enough for
        // containsOurs. Together they tell a partial install from none.
        QVERIFY(!HookSettings::isInstalled(partial));
        QVERIFY(HookSettings::containsOurs(partial));
    }

    void shouldDescribeATaskForTheAgent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("duration");
        QTest::addColumn<std::optional<QString>>("firstStep");
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<QString>("markdown");

        // 5399 s is 89 minutes and 59 seconds; the minutes are cut, not rounded up to 90.
        const QString plain
            = u"# Bericht\n\n- Kategorie: project\n- Geplante Dauer: 89 Min\n- Bisher 3× verschoben\n"_s;
        QTest::newRow("bare") << u"Bericht"_s << 5399.0 << std::optional<QString>() << std::optional<QString>()
                              << plain;
        // An empty string must leave out its line or section just as a missing value does.
        QTest::newRow("empty step and notes")
            << u"Bericht"_s << 5399.0 << std::optional(QString()) << std::optional(QString()) << plain;
        // A title starting with "#" is not escaped, and blank lines inside the notes are kept.
        QTest::newRow("all") << u"#1 Bericht"_s << 1800.0 << std::optional(u"Gliederung"_s)
                             << std::optional(u"Zeile 1\n\nZeile 3"_s)
                             << u"# #1 Bericht\n\n- Kategorie: project\n- Geplante Dauer: 30 Min\n- Erster Schritt: "
                                "Gliederung\n- Bisher 3× verschoben\n\n## Notizen\nZeile 1\n\nZeile 3\n"_s;
    }

    void shouldDescribeATaskForTheAgent()
    {
        QFETCH(QString, title);
        QFETCH(double, duration);
        QFETCH(std::optional<QString>, firstStep);
        QFETCH(std::optional<QString>, notes);
        QFETCH(QString, markdown);
        PlanItem item;
        item.title = title;
        item.category = Category::Project;
        item.duration = duration;
        item.firstStep = firstStep;
        item.notes = notes;
        item.postponeCount = 3;
        QCOMPARE(AgentTask::markdown(item), markdown);
    }

    void shouldNameTaskFilesBySecond()
    {
        const Calendar berlin(QTimeZone("Europe/Berlin"));
        const QDateTime time(QDate(2026, 3, 2), QTime(8, 5, 7), Qt::UTC);
        // The name uses the calendar's zone: 08:05:07 UTC is 09:05:07 in Berlin, which is still on
        // winter time on 2 March.
        QCOMPARE(AgentTask::fileName(time, berlin), u"2026-03-02_090507_agent-task.md"_s);
        // The optional number goes right after the time, which keeps names apart that fall in the
        // same second.
        QCOMPARE(AgentTask::fileName(time, berlin, 2), u"2026-03-02_090507-2_agent-task.md"_s);
    }

    // What a shell makes of the quoted text is the text itself, whatever it holds.
    void shouldQuoteAnyTextForTheShell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"/home/u/app"_s;
        QTest::newRow("quote") << u"/home/u/it's"_s;
        QTest::newRow("blank and newline") << u"/a b/c\nd"_s;
        QTest::newRow("leading dash") << u"-rf"_s;
        QTest::newRow("expansions") << u"$(touch p) `id` $HOME \\ \"x\" *"_s;
        QTest::newRow("only quotes") << u"''"_s;
        QTest::newRow("empty") << QString();
    }

    void shouldQuoteAnyTextForTheShell()
    {
        QFETCH(QString, text);
        const auto quoted = ShellQuote::quote(text);
        QVERIFY(quoted);
        for (const QString &shell : { u"dash"_s, u"bash"_s }) {
            QProcess process;
            // printf '%s' prints its argument without interpreting it or adding a newline, so the
            // output is exactly the word the shell made of the quoted text. Both shells must be
            // installed for this to run.
            process.start(shell, { u"-c"_s, u"printf '%s' "_s + *quoted });
            // Also false when the shell can't be started; the limit is one minute.
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), text);
        }
    }

    void shouldRefuseANulInAScript()
    {
        const QString nul = u"a"_s + QChar(u'\0') + u"b"_s;
        // A shell word can't contain a NUL, so there is no correct quoting. The refusal passes up
        // through launcher, for the folder as well as the last argument, and through
        // HookSettings::command.
        QCOMPARE(ShellQuote::quote(nul), std::nullopt);
        QCOMPARE(ShellQuote::launcher(u"/bin/claude"_s, nul, u"p"_s), std::nullopt);
        QCOMPARE(ShellQuote::launcher(u"/bin/claude"_s, u"/f"_s, nul), std::nullopt);
        QCOMPARE(HookSettings::command(nul, u"Stop"_s), std::nullopt);
        // The script deletes itself first, because exec replaces the shell and no later line would
        // run. If the folder is gone it starts in the home directory instead.
        QCOMPARE(ShellQuote::launcher(u"/bin/claude"_s, u"/f"_s, u"p"_s),
            u"#!/bin/sh\nrm -f -- \"$0\"\ncd -- '/f' 2>/dev/null || cd \"$HOME\"\nexec '/bin/claude' 'p'\n"_s);
    }

    // Breaks as "category:start minute:length minutes[:skipped|done]" relative to t0.
    void shouldFindTheBreakThatJustEnded_data()
    {
        QTest::addColumn<QStringList>("breaks");
        QTest::addColumn<qint64>("window");
        // Rows give minutes but the window is in seconds. The end is start plus length:
        // "pause:-70:60" ended 10 minutes ago.
        QTest::addColumn<int>("expected"); // index into the breaks, -1 for none

        QTest::newRow("empty plan") << QStringList() << qint64(1800) << -1;
        QTest::newRow("no away category") << QStringList { u"focus:-70:60"_s } << qint64(1800) << -1;
        QTest::newRow("ended 10 min ago") << QStringList { u"pause:-70:60"_s } << qint64(1800) << 0;
        QTest::newRow("ended 31 min ago") << QStringList { u"pause:-91:60"_s } << qint64(1800) << -1;
        // The window includes its limit: -90 + 60 is exactly 30 minutes, or 1800 s, ago.
        QTest::newRow("ended exactly 30 min ago") << QStringList { u"pause:-90:60"_s } << qint64(1800) << 0;
        // The first break ended 5 minutes ago, but the second runs from -2 to +28, and a running
        // break suppresses the offer.
        QTest::newRow("another break runs")
            << QStringList { u"body:-65:60"_s, u"family:-2:30"_s } << qint64(1800) << -1;
        // By its times the skipped break would still be running until +25; it is passed over, and
        // the finished one that ended 10 minutes ago is found.
        QTest::newRow("skipped is neither offered nor blocks")
            << QStringList { u"pause:-5:30:skipped"_s, u"body:-20:10:done"_s } << qint64(1800) << 1;
        // Both end at -10, so the order in the plan decides.
        QTest::newRow("same end: the first")
            << QStringList { u"pause:-20:10"_s, u"body:-30:20"_s } << qint64(1800) << 0;
        QTest::newRow("the later end") << QStringList { u"pause:-40:10"_s, u"body:-30:20"_s } << qint64(1800) << 1;
        QTest::newRow("no length: ended at its start") << QStringList { u"pause:0:0"_s } << qint64(1800) << 0;
        // It ended 350 minutes ago, or 21000 s, which fits only the wider window of 21600 s.
        QTest::newRow("end of work, six hours") << QStringList { u"pause:-380:30"_s } << qint64(21600) << 0;
    }

    void shouldFindTheBreakThatJustEnded()
    {
        QFETCH(QStringList, breaks);
        QFETCH(qint64, window);
        QFETCH(int, expected);
        QList<PlanItem> items;
        for (const QString &text : std::as_const(breaks)) {
            const QStringList parts = text.split(u':');
            PlanItem item;
            item.id = u"b%1"_s.arg(items.size());
            // The result is dereferenced without a check, so rows must use names that
            // Json::fromRawValue accepts for Category.
            item.category = *Json::fromRawValue<Category>(parts[0]);
            item.start = at(parts[1].toLongLong() * 60);
            item.duration = parts[2].toDouble() * 60;
            // Any fourth part other than "done" means skipped.
            if (parts.size() > 3)
                item.status = parts[3] == u"done"_s ? ItemStatus::Done : ItemStatus::Skipped;
            items.append(item);
        }
        const QSet<Category> away { Category::Body, Category::Family, Category::Pause };
        const auto found = HandoffTrigger::finishedBreak(items, t0, away, window);
        // Ids are "b0", "b1" and so on, never empty, so an empty string can stand for "none". The
        // condition also keeps -1 from being used as an index.
        QCOMPARE(found ? found->id : QString(), expected < 0 ? QString() : items[expected].id);
    }

    void shouldForgetShownWindowsAfterTwoDays()
    {
        // The limit of 172800 s is exclusive: an entry exactly two days old goes, one a second
        // younger stays, as does one in the future.
        const QHash<QString, QDateTime> shown { { u"old"_s, at(-172800) }, { u"recent"_s, at(-172799) },
            { u"later"_s, at(60) } };
        QCOMPARE(HandoffTrigger::pruned(shown, t0),
            (QHash<QString, QDateTime> { { u"recent"_s, at(-172799) }, { u"later"_s, at(60) } }));
    }
};

} // namespace tst_handoffs

// Creates a QCoreApplication, so the tests run without a display. The .moc include after it is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(tst_handoffs::TestHandoffs)
#include "tst_handoffs.moc"
