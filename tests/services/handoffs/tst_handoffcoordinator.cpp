/*
 * Checks how HandoffCoordinator keeps the break marker, the asked sessions, the evening rows and
 * the list of closed documents in step with the files below a temporary home. CoordinatorRig owns
 * that home, the settings file and the current time, and building a second coordinator from the
 * same rig plays a restart. Changes made through sync and close are compared at once, while files
 * written by a test are seen only after a background pass, which coordinatorSettle waits for. The
 * times lie just inside and just outside the limits, such as 599 and 601 seconds before a break.
 */
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffSummary.h"
#include "model/DaySettings.h"
#include "model/PlanItem.h"
#include "transitions/ScreenContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_handoffcoordinator {

namespace {

// On 2 March Berlin is one hour ahead of UTC, so the UTC times in these tests read one hour less
// than the local times they mean.
const QTimeZone coordinatorZone("Europe/Berlin");
// A Monday, 12:00 in Berlin.
const QDateTime coordinatorNoon(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);

// `modified` is optional: without it the file keeps the time of writing. The run file below needs
// it, because its modification time stands for the run's last activity.
void coordinatorWrite(const QString &path, const QByteArray &bytes, const QDateTime &modified = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// The creation time goes into the text, not into the file's own time, so a test can date a
// document without touching the file system.
QByteArray coordinatorDocument(const QString &session, const QDateTime &created, const QString &goal = u"Ziel"_s)
{
    return "---\nproject: /home/u/app\nsession_id: " + session.toUtf8()
        + "\ncreated: " + created.toString(Qt::ISODate).toUtf8() + "\nprogress: 40\ngoal: " + goal.toUtf8()
        + "\n---\n## Stand\nHalb fertig.\n";
}

// The id is the same for each block made here, so two blocks of a test differ in their start
// alone. The default length of 3600 s is what the restart test counts from.
PlanItem coordinatorBreak(const QString &title, const QDateTime &start, double duration = 3600)
{
    PlanItem item;
    item.id = u"lunch"_s;
    item.title = title;
    item.category = Category::Pause;
    item.start = start;
    item.duration = duration;
    return item;
}

struct CoordinatorRig
{
    QTemporaryDir home;
    QSettings defaults { home.filePath(u"defaults.ini"_s), QSettings::IniFormat };
    // Read anew through the `now` callback at each call, so a test moves the clock by assigning to
    // it, also for a coordinator that already exists.
    QDateTime now = coordinatorNoon;

    // The options point back into the rig, to its settings and its clock, so the rig has to
    // outlive the coordinators it makes.
    std::unique_ptr<HandoffCoordinator> make(bool touchesFiles = true)
    {
        HandoffCoordinator::Options options;
        options.home = home.path();
        options.touchesFiles = touchesFiles;
        options.defaults = &defaults;
        options.now = [this] { return now; };
        options.calendar = [] { return Calendar(coordinatorZone); };
        return std::make_unique<HandoffCoordinator>(std::move(options));
    }
};

// Waits until the coordinator has applied a pass that began after every change made so far.
void coordinatorSettle(HandoffCoordinator &coordinator)
{
    // A pass already under way may have listed the folder before the test's last change, so it has
    // to end before a new one is asked for.
    QTRY_VERIFY(!coordinator.scanning() && !coordinator.scanningRuns());
    // Both passes in one job, as the hand-off flow asks for them.
    coordinator.refreshAll(coordinatorNoon);
    QTRY_VERIFY(!coordinator.scanning() && !coordinator.scanningRuns());
}

} // namespace

class TestHandoffCoordinator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldKeepTheMarkerInStepWithTheComingBreak()
    {
        CoordinatorRig rig;
        auto coordinator = rig.make();
        const HandoffStore store = coordinator->store();
        const PlanItem lunch = coordinatorBreak(u"Mittag"_s, coordinatorNoon.addSecs(300));

        coordinator->sync(lunch, rig.now);
        QVERIFY(coordinator->marker());
        const QString id = coordinator->marker()->id;
        // The marker in memory and the one on disk must agree, because the hook knows the break
        // only from the file.
        QCOMPARE(store.readMarker(), coordinator->marker());
        struct stat info = {};
        QVERIFY(::stat(QFile::encodeName(store.root()).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, 0700u);

        // The same block keeps its marker, also across a restart while the break has not ended.
        coordinator->sync(lunch, rig.now);
        QCOMPARE(coordinator->marker()->id, id);
        // The new coordinator is built before the old one is destroyed, and it gets its marker
        // without a sync, so the id must have come from the file.
        coordinator = rig.make();
        QCOMPARE(coordinator->marker()->id, id);
        coordinator->sync(lunch, rig.now);
        QCOMPARE(store.readMarker()->id, id);

        // A moved block gets a new marker at once.
        coordinator->sync(coordinatorBreak(u"Mittag"_s, lunch.start.addSecs(1)), rig.now);
        QVERIFY(coordinator->marker()->id != id);
        QCOMPARE(store.readMarker(), coordinator->marker());

        // After the break's end a restart removes it; no block removes it as well.
        rig.now = lunch.start.addSecs(3601);
        coordinator = rig.make();
        QCOMPARE(coordinator->marker(), std::nullopt);
        QVERIFY(!QFileInfo::exists(store.markerPath()));
        rig.now = coordinatorNoon;
        coordinator->sync(lunch, rig.now);
        QVERIFY(QFileInfo::exists(store.markerPath()));
        coordinator->sync(std::nullopt, rig.now);
        QCOMPARE(coordinator->marker(), std::nullopt);
        QVERIFY(!QFileInfo::exists(store.markerPath()));
    }

    void shouldJoinAskedSessionsWithTheirDocuments()
    {
        CoordinatorRig rig;
        auto coordinator = rig.make();
        const PlanItem lunch = coordinatorBreak(u"Mittag"_s, coordinatorNoon.addSecs(300));
        coordinator->sync(lunch, rig.now);
        const QString id = coordinator->marker()->id;
        const HandoffStore store = coordinator->store();
        const QString early = store.handoffsFolder() + u"/early.md"_s;
        const QString inTime = store.handoffsFolder() + u"/in-time.md"_s;
        // The file name joins the session with the marker's id. The lines hold the project folder,
        // the path the document was asked for and, where it applies, "long".
        coordinatorWrite(store.stateFolder() + u"/s1."_s + id + u".asked"_s, "/home/u/app\n" + inTime.toUtf8() + "\n");
        coordinatorWrite(store.stateFolder() + u"/s2."_s + id + u".asked"_s, "/home/u/b\n/nowhere.md\n");
        coordinatorWrite(store.stateFolder() + u"/s3."_s + id + u".asked"_s, "/home/u/c\n/late.md\nlong\n");
        // 601 s before the break does not count for it, 599 s does.
        coordinatorWrite(early, coordinatorDocument(u"s9"_s, lunch.start.addSecs(-601)));
        coordinatorWrite(inTime, coordinatorDocument(u"s1"_s, lunch.start.addSecs(-599)));

        QSignalSpy sessionsChanged(coordinator.get(), &HandoffCoordinator::sessionsChanged);
        coordinatorSettle(*coordinator);
        const QList<HandoffSession> sessions = coordinator->sessions();
        // Three questions give three sessions: the early document of "s9" adds none, as nobody
        // asked that session.
        QCOMPARE(sessions.size(), 3);
        QCOMPARE(sessions[0].sessionID, u"s1"_s);
        QVERIFY(sessions[0].handoff);
        QCOMPARE(sessions[0].handoff->path, inTime);
        QVERIFY(!sessions[1].handoff);
        QVERIFY(sessions[2].isLong);
        QVERIFY(!sessionsChanged.isEmpty());

        FeierabendContent content;
        coordinator->fillFeierabend(content, rig.now, DaySettings());
        // "s2" and "s3" both lack a document, but "s3" is marked long, and the expected count is
        // 1.
        QCOMPARE(content.writing, 1);

        // A new marker forgets the questions of the old one at once.
        coordinator->sync(coordinatorBreak(u"Mittag"_s, lunch.start.addSecs(60)), rig.now);
        QVERIFY(std::none_of(coordinator->sessions().cbegin(), coordinator->sessions().cend(),
            [](const HandoffSession &session) { return session.sessionID == u"s2"_s; }));
    }

    void shouldFillTheFeierabendRows()
    {
        CoordinatorRig rig;
        // 20:00 in Berlin on a Monday: the evening after a 17:00 end of work.
        rig.now = QDateTime(QDate(2026, 3, 2), QTime(19, 0), Qt::UTC);
        auto coordinator = rig.make();
        const HandoffStore store = coordinator->store();
        const QDateTime workEnd(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC);
        // A run going for an hour, active a minute ago, and its session's document.
        coordinatorWrite(store.runsFolder() + u"/run_1"_s,
            QByteArray::number(rig.now.addSecs(-3600).toSecsSinceEpoch()) + "\n/home/u/app\n", rig.now.addSecs(-60));
        // The session is "run:1" while its run file is named "run_1". The goal expected in the
        // running row shows that the two are matched in spite of that.
        coordinatorWrite(store.handoffsFolder() + u"/run.md"_s, coordinatorDocument(u"run:1"_s, workEnd.addSecs(60)));
        // Around the end of work at 17:00, a document from five minutes before it is offered and
        // one from fifteen minutes before it is not.
        coordinatorWrite(store.handoffsFolder() + u"/saved.md"_s, coordinatorDocument(u"s2"_s, workEnd.addSecs(-300)));
        coordinatorWrite(store.handoffsFolder() + u"/closed.md"_s, coordinatorDocument(u"s3"_s, workEnd.addSecs(600)));
        coordinatorWrite(store.handoffsFolder() + u"/before.md"_s, coordinatorDocument(u"s4"_s, workEnd.addSecs(-900)));
        coordinator->close(store.handoffsFolder() + u"/closed.md"_s, rig.now);

        FeierabendContent content;
        // The result of this first call is thrown away; the rows are compared only after a
        // finished pass.
        coordinator->fillFeierabend(content, rig.now, DaySettings());
        coordinatorSettle(*coordinator);
        content = {};
        coordinator->fillFeierabend(content, rig.now, DaySettings());
        QCOMPARE(content.running.size(), 1);
        QCOMPARE(content.running[0].id, u"run_1"_s);
        QCOMPARE(content.running[0].project, u"app"_s);
        QCOMPARE(content.running[0].goal, u"Ziel"_s);
        // Of four documents one is left: the others belong to a running run, were closed, or are
        // too early.
        QCOMPARE(content.handoffs.size(), 1);
        QCOMPARE(content.handoffs[0].id, store.handoffsFolder() + u"/saved.md"_s);
        QCOMPARE(content.writing, 0);
    }

    void shouldRememberClosedDocumentsOnlyWhenItTouchesFiles_data()
    {
        QTest::addColumn<bool>("touchesFiles");
        QTest::newRow("normal run") << true;
        QTest::newRow("dry run with sample data") << false;
    }

    void shouldRememberClosedDocumentsOnlyWhenItTouchesFiles()
    {
        QFETCH(bool, touchesFiles);
        CoordinatorRig rig;
        auto coordinator = rig.make(touchesFiles);
        // The first entry is exactly fourteen days old and has already expired, and closing the
        // same path twice keeps the later time.
        coordinator->close(u"/old.md"_s, rig.now.addDays(-14));
        coordinator->close(u"/a.md"_s, rig.now.addSecs(-10));
        coordinator->close(u"/a.md"_s, rig.now);
        // Holds for the dry run too: the list works in memory and is merely not stored.
        QCOMPARE(coordinator->closed(), (QHash<QString, QDateTime> { { u"/a.md"_s, rig.now } }));
        coordinator->sync(coordinatorBreak(u"Mittag"_s, coordinatorNoon.addSecs(300)), rig.now);
        QCOMPARE(QFileInfo::exists(coordinator->store().markerPath()), touchesFiles);

        coordinator = rig.make(touchesFiles);
        QCOMPARE(coordinator->closed().size(), touchesFiles ? 1 : 0);
        QCOMPARE(rig.defaults.contains(QLatin1StringView(HandoffCoordinator::closedKey)), touchesFiles);
        // Fourteen days later the entry is gone at the next start.
        rig.now = rig.now.addDays(14);
        QCOMPARE(rig.make(touchesFiles)->closed().size(), 0);
    }
};

} // namespace tst_handoffcoordinator

QTEST_GUILESS_MAIN(tst_handoffcoordinator::TestHandoffCoordinator)
#include "tst_handoffcoordinator.moc"
