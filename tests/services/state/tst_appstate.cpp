/*
 * Drives the application's state object through commits, direct setters, restarts, backups and
 * launch switches, and checks three outcomes: which properties notify, what the state file holds
 * and when, and where attachments go. A test takes its state from the harness, either fresh
 * through make() or through settled() where a leftover first save would blur the result. Changes
 * follow one pattern: copy the snapshot, alter the copy, commit it. The write then comes from a
 * delayed save, which needs a running event loop, or at once from saveNow(). Expected file
 * contents come from encoding the same document with JSONStore, so bytes are compared exactly.
 */
#include "StateFixture.h"
#include "launch/StateOptions.h"
#include "launch/TestSwitches.h"
#include "model/DayKey.h"
#include "storage/Backup.h"
#include "support/Uuid.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tst_appstate {

using namespace StateFixture;

namespace {

// Watches a file every few milliseconds and notes each new content with the time it appeared.
class FileProbe : public QObject
{
public:
    // The content at construction is the baseline and is not counted as a write. Polling runs on
    // the event loop, so the test has to spin it. A rewrite with equal bytes goes unnoticed, and
    // two changes between two polls count as one.
    explicit FileProbe(QString path)
        : m_path(std::move(path))
        , m_last(readAll(m_path))
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QByteArray bytes = readAll(m_path);
            if (bytes != m_last) {
                m_last = bytes;
                // The time is taken when the poll sees the content, so it lies slightly after the
                // write itself.
                writes.append({ m_clock.elapsed(), bytes });
            }
        });
        m_timer.start(5);
    }

    struct Write
    {
        // Milliseconds since the probe was built, on the same clock as elapsed(), so the two can
        // be subtracted.
        qint64 atMs;
        QByteArray bytes;
    };
    QList<Write> writes;
    // Lets a test place its own actions on the time scale of the recorded writes.
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    // Must stay declared before m_last: members are initialised in declaration order, and m_last
    // is filled by reading this path.
    QString m_path;
    QByteArray m_last;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// Takes the document by value and returns the changed copy, so the caller's document stays as it
// was and calls can be nested to append several tasks in order.
StoredState withTask(StoredState state, const QString &id)
{
    state.openTasks.append(quickTask(id, 30));
    return state;
}

// Every call draws a new id, so two attachments made for one path share the location and the name
// but not the id.
Attachment image(const QString &path)
{
    Attachment attachment;
    attachment.id = Uuid::text(QUuid::createUuid());
    attachment.kind = Attachment::Kind::Image;
    attachment.name = QFileInfo(path).fileName();
    attachment.location = path;
    return attachment;
}

ItemExtras extrasWith(const Attachment &attachment)
{
    ItemExtras extras;
    extras.attachments = { attachment };
    return extras;
}

} // namespace

// Each test builds its own Harness before the state, so the state is destroyed first. A slot
// ending in _data fills the table for the test of the same name, which Qt Test then runs once per
// row.
class TestAppState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldStartWithEmptyPlanOfTodayAndWriteFirstFileAfterDelay()
    {
        Harness harness;

        auto state = harness.make();

        QCOMPARE(state->plan().day, harness.day.key());
        QCOMPARE(state->now(), harness.day.at(u"09:00"));
        QCOMPARE(state->lastPlannerRun(), std::optional(harness.day.at(u"09:00")));
        // This check and the next must come before anything spins the event loop, as the delayed
        // save could otherwise already have run.
        QVERIFY(state->savePending());
        QVERIFY(!QFile::exists(harness.statePath()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(harness.statePath()), 2000);
        QVERIFY(!state->savePending());
    }

    void shouldWriteOnceFourTenthsOfSecondAfterLastOfTwoCommits()
    {
        Harness harness;
        auto state = harness.settled();
        const StoredState first = withTask(state->snapshot(), u"first"_s);
        // Built on the first document, so the two encode to different bytes and the probe would
        // show a write of the first as an entry of its own.
        const StoredState second = withTask(first, u"second"_s);
        FileProbe probe(harness.statePath());
        qint64 secondCommitAt = -1;

        state->commit(first, true);
        // The second commit falls inside the delay of the first. The state is the context object,
        // so the call is dropped if the state is gone by then.
        QTimer::singleShot(200, state.get(), [&] {
            secondCommitAt = probe.elapsed();
            state->commit(second, true);
        });

        QTRY_COMPARE_WITH_TIMEOUT(probe.writes.size(), 1, 3000);
        QCOMPARE(probe.writes.first().bytes, JSONStore::encode(second).bytes);
        // Tells a restarted delay from one that keeps running. With the second commit at about 200
        // ms the write may come at 600 ms at the earliest; a delay counted from the first commit
        // would write at about 400 ms, a difference of only 200.
        QVERIFY2(probe.writes.first().atMs - secondCommitAt >= 400,
            qPrintable(u"written %1 ms after the second commit"_s.arg(probe.writes.first().atMs - secondCommitAt)));
        // Nothing else follows.
        QTRY_VERIFY(!state->savePending());
        // Still one entry after the pending save has ended, so the first commit left no second
        // write behind.
        QCOMPARE(probe.writes.size(), 1);
    }

    void shouldNotifyOnlyPlanWhenOnlyPlanChanges()
    {
        Harness harness;
        auto state = harness.settled(withTask({}, u"a"_s));
        StoredState changed = state->snapshot();
        changed.plan.sickSkipped.append(u"Sport"_s);
        // Built after the state has settled, so notifications from the start are not counted.
        const PropertySpies spies(state.get());

        state->commit(changed, true);

        QCOMPARE(spies.notified(), QStringList { u"plan"_s });
    }

    void shouldNotifyInDocumentOrderAfterWholeDocumentIsAssigned()
    {
        Harness harness;
        auto state = harness.settled();
        StoredState changed = state->snapshot();
        changed.blockPurposes.insert(u"sport"_s, BlockPurpose::forCategory(Category::Body));
        changed.settings.workEnd = 1000;
        QStringList seen;
        // A failing QVERIFY returns from the lambda only. The entry is then not appended, so the
        // comparison at the end fails as well.
        connect(state.get(), &AppState::settingsChanged, this, [&] {
            // The last field is already in place when the first one notifies.
            QVERIFY(state->blockPurposes().contains(u"sport"_s));
            seen.append(u"settings"_s);
        });
        connect(state.get(), &AppState::blockPurposesChanged, this, [&] { seen.append(u"blockPurposes"_s); });

        state->setSnapshot(changed);

        // Compared without waiting: both signals have to arrive before setSnapshot() returns, and
        // settings come first although the block purpose was changed first above.
        QCOMPARE(seen, (QStringList { u"settings"_s, u"blockPurposes"_s }));
    }

    void shouldNotifyNobodyForEqualCommitAndNotRewriteEqualBytes()
    {
        Harness harness;
        auto state = harness.settled(withTask({}, u"a"_s));
        // Equal bytes could not reveal a rewrite. A file replaced by renaming a new one over it
        // gets another inode number, so an unchanged number shows that the old file is still
        // there.
        const quint64 written = inode(harness.statePath());
        const PropertySpies spies(state.get());

        state->commit(state->snapshot(), true);
        state->setNow(state->now());

        QCOMPARE(spies.notified(), QStringList {});
        // Even an equal commit schedules a save; that nothing needs writing is only found when the
        // save runs.
        QVERIFY(state->savePending());
        QTRY_VERIFY(!state->savePending());
        QCOMPARE(inode(harness.statePath()), written);
    }

    void shouldLogFailedSaveAndRetryWithNextChange()
    {
        Harness harness;
        auto state = harness.settled();
        // A file where the data folder should be: the next write cannot create its folder.
        const QString folder = QFileInfo(harness.statePath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        writeAll(folder, "in the way");

        // Has to be set before the commit. It also makes the test fail if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Kolvexa: saving state failed: .+"_s));
        state->commit(withTask(state->snapshot(), u"a"_s), true);
        // A failed save does not stay pending, so the state makes no further attempt until
        // something is committed again.
        QTRY_VERIFY(!state->savePending());
        QVERIFY(!QFileInfo(harness.statePath()).isFile());

        QVERIFY(QFile::remove(folder));
        // The snapshot still holds the task from the failed save, so the file written now contains
        // both tasks.
        state->commit(withTask(state->snapshot(), u"b"_s), true);
        QTRY_VERIFY(QFileInfo::exists(harness.statePath()));
        QCOMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);
    }

    void shouldWriteOnceAtOnceWhenSavingDuringPendingSave()
    {
        Harness harness;
        auto state = harness.settled();
        state->commit(withTask(state->snapshot(), u"a"_s), true);

        state->saveNow();

        // No event loop has run since the commit, so these bytes can only come from saveNow().
        QCOMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);
        // The delayed save is gone, so nothing writes again.
        QVERIFY(!state->savePending());
    }

    void shouldDeleteImageOnlyWhenNoItemReferencesItAnyMore_data()
    {
        QTest::addColumn<QString>("keptUnder");
        QTest::addColumn<bool>("deleted");
        // The null string stands for no other item; the test then leaves out the second insert.
        QTest::newRow("dropped from the item") << QString() << true;
        QTest::newRow("moved to another item") << u"other"_s << false;
    }
    void shouldDeleteImageOnlyWhenNoItemReferencesItAnyMore()
    {
        QFETCH(QString, keptUnder);
        QFETCH(bool, deleted);
        Harness harness;
        auto state = harness.settled();
        const QString file = QDir(harness.attachmentsFolder()).filePath(u"photo.png"_s);
        writeAll(file, "png");
        StoredState withImage = state->snapshot();
        withImage.extras.insert(u"task"_s, extrasWith(image(file)));
        state->commit(withImage, true);
        // Makes sure that the first commit leaves the file alone, so a later disappearance is due
        // to the second one.
        QVERIFY(QFile::exists(file));

        StoredState without = state->snapshot();
        without.extras.remove(u"task"_s);
        if (!keptUnder.isEmpty())
            without.extras.insert(keptUnder, extrasWith(image(file)));
        // Both changes are made in one commit, so the image is never without an owner in the moved
        // case. The new owner's attachment has a fresh id and only the same location, and the file
        // must still stay.
        state->commit(without, true);

        // The file has to be gone as soon as commit() returns; there is no wait here.
        QCOMPARE(!QFile::exists(file), deleted);
    }

    void shouldNeitherReadNorWriteStateFileWithSampleDataInDryRun()
    {
        Harness harness;
        writeAll(harness.statePath(), "{\"routines\": []}");
        const QByteArray before = readAll(harness.statePath());
        // The application passes no store in sample mode.
        auto state = harness.make({ u"-kolvexaDryRun"_s, u"YES"_s, u"-kolvexaSampleData"_s, u"1"_s }, false);

        state->commit(withTask(state->snapshot(), u"a"_s), true);
        state->saveNow();

        QVERIFY(!state->savePending());
        QCOMPARE(readAll(harness.statePath()), before);
        const QString folder = harness.path(u"runtime/kolvexa-dry-attachments"_s);
        QCOMPARE(state->attachmentFiles().directory, folder);
        // The mask 0x0077 covers the read, write and execute bits of group and others. The folder
        // must have none of them, so only its owner can enter it.
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void shouldChooseAttachmentFolderBySwitches_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        // Folders are given relative to the harness and joined to its root in the test. The
        // runtime folder is expected only when both switches are on; either one alone keeps the
        // normal folder.
        QTest::newRow("no switches") << QStringList {} << u"home/.local/share/Kolvexa/attachments"_s;
        QTest::newRow("dry run alone") << QStringList { u"-kolvexaDryRun"_s, u"yes"_s }
                                       << u"home/.local/share/Kolvexa/attachments"_s;
        QTest::newRow("sample data without dry run")
            << QStringList { u"-kolvexaSampleData"_s, u"yes"_s } << u"home/.local/share/Kolvexa/attachments"_s;
        QTest::newRow("sample mode") << QStringList { u"-kolvexaDryRun"_s, u"true"_s, u"-kolvexaSampleData"_s,
            u"yes"_s } << u"runtime/kolvexa-dry-attachments"_s;
    }
    void shouldChooseAttachmentFolderBySwitches()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        Harness harness;

        // Asks StateOptions directly, without building a state.
        const AttachmentFiles files = StateOptions::attachmentFiles(TestSwitches::fromArguments(arguments));

        QCOMPARE(files.directory, harness.path(folder));
    }

    void shouldRefuseDryRunAttachmentFolderThatIsNotPrivate()
    {
        Harness harness;
        const QString folder = harness.path(u"runtime/kolvexa-dry-attachments"_s);
        // Someone else's link at the name: images go nowhere rather than into it.
        QVERIFY(QFile::link(harness.path(u"home"_s), folder));

        QTest::ignoreMessage(QtWarningMsg, "Kolvexa dry run: no private runtime folder for attachments");
        const AttachmentFiles files = StateOptions::attachmentFiles(
            TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"1"_s, u"-kolvexaSampleData"_s, u"1"_s }));

        // An empty directory is the answer for no usable folder; there is no falling back to the
        // normal one.
        QCOMPARE(files.directory, QString());
    }

    void shouldLoadStoredDocumentWhenOnlyDryRunIsOn()
    {
        Harness harness;
        StoredState stored;
        stored.settings.onboardingDone = true;
        stored.settings.workEnd = 960;
        // Must be on disk before make(), which reads the file at the start.
        writeAll(harness.statePath(), JSONStore::encode(stored).bytes);

        auto state = harness.make({ u"-kolvexaDryRun"_s, u"yes"_s });

        QCOMPARE(state->settings().workEnd, 960);
        // Waits for the delayed save after the start. A dry run without sample data therefore
        // still writes the file.
        QTRY_COMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);
    }

    // A deadline in the year 10000 must never cost the file: typed into the quick input it counts
    // as none; set where nothing checks it, it is saved as the last second of 9999 and logged once.
    void shouldStartAgainOnTheSavedFileAfterADeadlineInTheYear10000_data()
    {
        QTest::addColumn<bool>("pastEveryCheck");
        QTest::addColumn<QDateTime>("deadlineAfterStart"); // invalid: none
        QTest::newRow("typed into the quick input") << false << QDateTime();
        QTest::newRow("set where nothing checks it") << true << Json::lastStorableInstant();
    }

    void shouldStartAgainOnTheSavedFileAfterADeadlineInTheYear10000()
    {
        QFETCH(bool, pastEveryCheck);
        QFETCH(QDateTime, deadlineAfterStart);
        // Fixed to UTC, so the year does not depend on the time zone of the machine.
        const QDateTime beyond(QDate(10000, 3, 1), QTime(12, 0), QTimeZone::utc());
        Harness harness;
        auto state = harness.settled();

        // given: a task whose deadline lies in the year 10000
        QString id;
        if (pastEveryCheck) {
            OpenTask task = quickTask(u"tax"_s, 30);
            task.deadline = beyond;
            id = task.id;
            // The setter takes the list as it is, so the deadline stays out of range in memory
            // until the save. The list was empty before, which is why the expected message names
            // index 0.
            state->setOpenTasks(state->openTasks() + QList<OpenTask> { task });
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(u"point in time outside the years 1 to 9999.*openTasks\\[0\\]\\.deadline"_s));
            // The line above swallows one matching warning; any further one fails the test. The
            // second save must therefore stay silent although the same deadline is encoded again.
            QTest::failOnWarning(QRegularExpression(u"outside the years 1 to 9999"_s));
        } else {
            state->setQuickInputEstimator([beyond](QString text) -> QCoro::Task<std::optional<OpenTask>> {
                OpenTask task = quickTask(text, 60);
                task.deadline = beyond;
                co_return task;
            });
            id = *state->addQuickInput(u"Steuer bis 1.3.10000"_s);
            // Waits until the estimator's answer has reached the task: 60 minutes are stored as
            // 3600 seconds. Saving earlier would miss the deadline this case is about.
            QTRY_COMPARE(state->openTasks().last().estimate, 3600.0);
        }
        // when: it is saved, saved again after another change (no second message), and the
        // program starts again on the file
        state->saveNow();
        // Changes something other than the tasks, so the second save has new content to write.
        state->setHealth(HealthState { HealthStatus::healthy(), true, std::nullopt });
        state->saveNow();
        state.reset();
        // A new store starts without anything the old one remembered, as after a real restart. The
        // old state is destroyed first, so it no longer uses the store being replaced.
        harness.store = std::make_unique<JSONStore>(JSONStore::defaultPath());
        auto again = harness.make();

        // then: nothing was set aside, and the task is there
        QCOMPARE(
            QDir(QFileInfo(harness.statePath()).absolutePath()).entryList({ u"state.corrupt-*"_s }), QStringList());
        const auto task = std::find_if(
            again->openTasks().cbegin(), again->openTasks().cend(), [&](const OpenTask &t) { return t.id == id; });
        QVERIFY(task != again->openTasks().cend());
        // A missing deadline becomes an invalid QDateTime, which equals the invalid one in the
        // table.
        QCOMPARE(task->deadline.value_or(QDateTime()), deadlineAfterStart);
    }

    void shouldStartFromTheSalvagedDocumentOfADamagedFile()
    {
        // given: the file of a user with two tasks, one of them of a category unknown here
        Harness harness;
        StoredState stored = withTask(withTask(StoredState(), u"keep"_s), u"odd"_s);
        stored.settings.onboardingDone = true;
        stored.openTasks[1].category = Category::Sales;
        QByteArray damaged = JSONStore::encode(stored).bytes;
        // Depends on the exact spacing that encode() writes. If the text were not found, the
        // document would stay valid and the next check would fail.
        damaged.replace("\"category\": \"sales\"", "\"category\": \"juggling\"");
        // Confirms the precondition: the strict decoder refuses the whole document because of the
        // one category.
        QVERIFY(!StoredState::decode(QJsonDocument::fromJson(damaged).object(), harness.day.at(u"09:00")));
        writeAll(harness.statePath(), damaged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"the state file was damaged"_s));

        // when: the state object starts on it
        auto state = harness.make();

        // then: the damaged bytes were copied aside, the salvaged document is published and
        // already replaced the file, and the first save writes the replanned day over it
        const QStringList aside
            = QDir(QFileInfo(harness.statePath()).path()).entryList({ u"state.corrupt-*.json"_s }, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(QFileInfo(harness.statePath()).dir().filePath(aside.first())), damaged);
        QVERIFY(!state->needsOnboarding());
        // Guards the next line, since first() must not be called on an empty list.
        QVERIFY(!state->openTasks().isEmpty());
        QCOMPARE(state->openTasks().first().id, u"keep"_s);
        const auto onDisk = JSONStore(harness.statePath()).load(harness.day.at(u"09:00"));
        // A separate store reads the file without any salvage, so the repaired document really is
        // on disk before the pending save runs.
        QCOMPARE(onDisk.outcome, JSONStore::Loaded::Outcome::Read);
        QCOMPARE(onDisk.state->openTasks, state->openTasks());
        QVERIFY(state->savePending());
        state->saveNow();
        QCOMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);
        QCOMPARE(state->plan().day, harness.day.key());
    }

    void shouldNeitherOnboardNorExportWhileTheStateFileIsKept()
    {
        // given: a state file that cannot be read at start (a folder in its place)
        Harness harness;
        // The path exists but is a directory, so opening it as a file fails, which differs from a
        // missing file.
        QVERIFY(QDir().mkpath(harness.statePath()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not saving over"_s));
        auto state = harness.make();
        // then: the stand-in document sends nobody into the wizard, and is no backup
        QVERIFY(!state->needsOnboarding());
        const QString backup = QFileInfo(harness.statePath()).dir().filePath(u"export.kolvexa"_s);
        // exportBackup() returns an error or nothing, so a true value here means that it refused.
        QVERIFY(state->exportBackup(backup));
        QVERIFY(!QFileInfo::exists(backup));
    }

    void shouldRoundTripAYearOfHistoryThroughExportAndImport()
    {
        // given: a settled state with a year of history
        Harness harness;
        StoredState document = withTask(StoredState(), u"report"_s);
        for (int days = 1; days <= 365; ++days) {
            // Counting back from noon keeps each record on its own calendar day even when a clock
            // change shifts the time by an hour. The minutes vary with the day: 239 gives 239, 240
            // gives 0 and 365 gives 125.
            DayRecord record;
            record.day = DayKey::string(
                harness.day.calendar().addDays(harness.day.at(u"12:00"), -days), harness.day.calendar());
            record.doneRoutineIDs = { u"walk"_s };
            record.minutesByCategory = { { u"focus"_s, days % 240 } };
            document.history.insert(record.day, record);
        }
        auto state = harness.settled(document);
        const StoredState exported = state->snapshot();

        // when: it is exported, the day changes, and the export is imported the next morning
        const QString backupPath = harness.path(u"export/year.kolvexa"_s);
        // One second of slack, so a creation time stored without its milliseconds does not appear
        // to lie before the export.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QCOMPARE(state->exportBackup(backupPath), std::nullopt);
        const Backup::Read read = Backup::read(backupPath, harness.day.at(u"09:00"));
        // Has to pass before read.backup is dereferenced below.
        QVERIFY(read);
        QVERIFY(read.backup->createdAt >= before && read.backup->createdAt <= QDateTime::currentDateTimeUtc());
        QCOMPARE(read.backup->state, exported);
        // Added after the export, so the import has something to take away: the task count below
        // must be back at one.
        state->commit(withTask(state->snapshot(), u"later"_s), true);
        const QDateTime nextMorning = harness.day.calendar().addDays(harness.day.at(u"08:00"), 1);
        // The clock and the state's own time are both moved, so the import plans for the new
        // morning whichever of them it asks.
        harness.clock.set(nextMorning);
        state->setNow(nextMorning);
        QSignalSpy imported(state.get(), &AppState::backupImported);
        QCOMPARE(state->importBackup(*read.backup), std::nullopt);

        // then: the year is back, the day is the new one and planned, and the file holds the
        // imported state until the replanned one replaces it
        QCOMPARE(imported.size(), 1);
        // Compares day by day, which allows the state to hold further days. A lost day yields a
        // default record and fails.
        for (auto day = exported.history.cbegin(); day != exported.history.cend(); ++day)
            QCOMPARE(state->history().value(day.key()), day.value());
        QCOMPARE(state->openTasks().size(), 1);
        const QString tomorrow = DayKey::string(nextMorning, harness.day.calendar());
        QCOMPARE(state->plan().day, tomorrow);
        QCOMPARE(state->lastPlannerRun(), std::optional(nextMorning));
        // Read before the pending save gets a chance to run, so this is what importBackup() itself
        // wrote.
        const auto onDisk = JSONStore(harness.statePath()).load(nextMorning);
        QCOMPARE(onDisk.state->history, state->history());
        // The import leaves exactly one file of this name pattern beside the state file.
        QCOMPARE(QDir(QFileInfo(harness.statePath()).path()).entryList({ u"Mirelo-vor-Import-*"_s }).size(), 1);
        QVERIFY(state->savePending());
        state->saveNow();
        QCOMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);

        // and: the next change is saved, even one back to the state of before the import
        state->commit(withTask(state->snapshot(), u"later"_s), true);
        state->saveNow();
        // The report and the later task, read back from disk. A save that compared with content
        // from before the import could wrongly take this document for already written.
        QCOMPARE(JSONStore(harness.statePath()).load(nextMorning).state->openTasks.size(), 2);
    }
};

} // namespace tst_appstate

// Runs the tests with a QCoreApplication, whose event loop the timers and the QTRY macros need.
// The moc file is included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_appstate::TestAppState)
#include "tst_appstate.moc"
