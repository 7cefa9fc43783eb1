/*
 * Pins two rules at fixed Berlin times: which stretch after work is the latest one at a given
 * moment, and what the sample home consists of. The block tests are table driven: a slot ending in
 * _data fills rows, and Qt Test runs the slot of the same name once for each row. The sample tests
 * take the returned list of files and look entries up by path, comparing their bytes and time
 * stamps. A shared calendar and a local-time helper keep the results independent of the machine's
 * own zone.
 */
#include "handoffs/FeierabendHandoffs.h"
#include "model/DaySettings.h"
#include "sample/SampleHome.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_samplehome {

namespace {

const Calendar berlin { QTimeZone("Europe/Berlin") };

QDateTime local(QDate day, int hour, int minute)
{
    // The calendar takes minutes since local midnight, so 06:30 goes in as 6 * 60 + 30 = 390.
    return berlin.instant(day, hour * 60 + minute);
}

// The result refers into the list, so the list has to outlive it. The path must be one that the
// list holds.
const SampleHome::File &fileAt(const QList<SampleHome::File> &files, const QString &path)
{
    return *std::find_if(files.cbegin(), files.cend(), [&](const SampleHome::File &f) { return f.path == path; });
}

} // namespace

class TestSampleHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindTheLatestBlockAfterWork_data()
    {
        // 6 March 2026 is a Friday.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // The rows lean on the defaults of DaySettings, which the test passes unchanged: changing
        // the default work end or work days moves the expected times.
        const QDate friday(2026, 3, 6);
        QTest::newRow("friday evening") << local(friday, 18, 0) << local(friday, 17, 0)
                                        << local(friday.addDays(1), 6, 30);
        // The start is inclusive: at 17:00 sharp the new block already counts.
        QTest::newRow("at the work end") << local(friday, 17, 0) << local(friday, 17, 0)
                                         << local(friday.addDays(1), 6, 30);
        QTest::newRow("saturday") << local(friday.addDays(1), 10, 0) << local(friday, 17, 0)
                                  << local(friday.addDays(1), 6, 30);
        // A weekend opens no block, or Sunday 17:00 would win here. The block found ended on
        // Saturday, so the latest one need not be running.
        QTest::newRow("monday morning") << local(friday.addDays(3), 9, 0) << local(friday, 17, 0)
                                        << local(friday.addDays(1), 6, 30);
        // One minute before Friday's work end the latest block is still Thursday's.
        QTest::newRow("friday during work")
            << local(friday, 16, 59) << local(friday.addDays(-1), 17, 0) << local(friday, 6, 30);
    }
    void shouldFindTheLatestBlockAfterWork()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const auto block = FeierabendHandoffs::latestBlock(now, DaySettings(), berlin);
        // A failed QVERIFY leaves the slot, so the lines below do not read an empty optional.
        QVERIFY(block);
        QCOMPARE(block->start, start);
        QCOMPARE(block->end, end);
    }

    void shouldFindNoBlockWithoutAWorkEndOrWorkDays_data()
    {
        QTest::addColumn<int>("workEnd");
        QTest::addColumn<bool>("workdays");
        // Both ends of the day, 0 and 1440, count as having no work end.
        QTest::newRow("work end 0") << 0 << true;
        QTest::newRow("work end 1440") << 1440 << true;
        // 1020 is 17:00, a usable work end, so it is the empty set of days alone that rules out a
        // block here.
        QTest::newRow("no work days") << 1020 << false;
    }
    void shouldFindNoBlockWithoutAWorkEndOrWorkDays()
    {
        QFETCH(int, workEnd);
        QFETCH(bool, workdays);
        DaySettings settings;
        settings.workEnd = workEnd;
        if (!workdays)
            settings.workdays.clear();
        QCOMPARE(FeierabendHandoffs::latestBlock(local(QDate(2026, 3, 6), 18, 0), settings, berlin), std::nullopt);
    }

    void shouldWriteFourHandoffsARunAndASessionLog()
    {
        // given
        const QDateTime now = local(QDate(2026, 3, 6), 18, 0);
        // Berlin is one hour ahead of UTC here. The handoff's 15:56 UTC is 16:56 local, 4 minutes
        // before this base, while the run and the log below are measured from now.
        const QDateTime base = local(QDate(2026, 3, 6), 17, 0);
        // when
        const auto files = SampleHome::files(now, base, berlin);
        // then
        QCOMPARE(files.size(), 6);
        const QString mirelo = QString::fromUtf8(fileAt(files, u".kolvexa/handoffs/a_mirelo.md"_s).content);
        QCOMPARE(mirelo,
            u"---\n"
            "project: /Users/beispiel/Projekte/mirelo\n"
            "branch: main\n"
            "session_id: sample-1\n"
            "created: 2026-03-06T15:56:00Z\n"
            "progress: 60\n"
            "---\n"
            "# Übergabe\n"
            "## Stand\n"
            "Sperrliste und Erkennung fertig, die Karte im Tagesfenster ist halb gebaut. Tests laufen grün.\n"
            "## Nächste Schritte\n"
            "1. Karte „Weitermachen“ an die Seitenleiste hängen\n"
            "2. Texte auf Englisch nachziehen\n"
            "## Offene Fragen\n"
            "## Wichtige Pfade\n"
            "- README.md\n"_s);
        // A handoff without a progress value leaves the line out instead of writing an empty one.
        QVERIFY(!fileAt(files, u".kolvexa/handoffs/c_crm.md"_s).content.contains("progress:"));
        const QByteArray fendro = fileAt(files, u".kolvexa/handoffs/d_fendro.md"_s).content;
        QVERIFY(fendro.contains("goal: Alle Kontakte importieren\n"));
        QVERIFY(fendro.contains("eta: 2026-03-06T19:40:00Z\n")); // 2 h 40 min after 18:00 local
        const auto &run = fileAt(files, u".kolvexa/runs/sample-long"_s);
        // 10,800 s are three hours, so the run began at 15:00 local. The project path follows on
        // the second line.
        QCOMPARE(
            run.content, QByteArray::number(now.toSecsSinceEpoch() - 10'800) + "\n/Users/beispiel/Projekte/fendro\n\n");
        QCOMPARE(run.modified, std::optional(now));
        const auto &log = fileAt(files, u".codex/sessions/2026/03/06/rollout-sample.jsonl"_s);
        QCOMPARE(log.content,
            QByteArray("{\"type\":\"session_meta\",\"payload\":{\"cwd\":\"/Users/beispiel/Projekte/quesk\"}}\n"));
        // 5700 s are 95 minutes, which puts the start of the session at 16:25 local.
        QCOMPARE(log.created, std::optional(now.addSecs(-5700)));
    }

    void shouldDateTheSessionFolderByTheShiftedDay()
    {
        // 00:30 in Berlin is still 23:30 UTC on 6 March, and 5700 s earlier is 22:55 local on the
        // 6th. The folder must nevertheless carry the 7th, the local day of the time passed in.
        const QDateTime afterMidnight = local(QDate(2026, 3, 7), 0, 30);
        const auto files = SampleHome::files(afterMidnight, afterMidnight, berlin);
        QCOMPARE(files.last().path, u".codex/sessions/2026/03/07/rollout-sample.jsonl"_s);
    }
};

} // namespace tst_samplehome

QTEST_GUILESS_MAIN(tst_samplehome::TestSampleHome)
#include "tst_samplehome.moc"
