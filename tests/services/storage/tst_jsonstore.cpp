/*
 * Checks how the store loads and saves its state file, above all that no content is lost when the
 * file is damaged or cannot be read. Most tests put bytes at m_path, load them at the fixed time
 * kNow and then look at three things: the outcome, the files left in the folder and whether a
 * later save is accepted. A damaged file is set aside under a name made from the load time, and
 * what could be salvaged takes its place. An unreadable file, or one that cannot be set aside,
 * stays where it is and blocks saving. A second store object often reads the result, so that the
 * disk is tested and not the memory of the first.
 */
#include "JsonFixture.h"
#include "StateBuilders.h"
#include "storage/JSONStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_jsonstore {

namespace {

// Passed to load() as the current time, it appears in the name of a file set aside and in
// dismissals converted from the legacy key.
const QDateTime kNow(QDate(2025, 3, 1), QTime(7, 30), QTimeZone::utc());
// The name expected for a file set aside at kNow; the colons of the time are written as hyphens.
const QString kCorruptName = u"state.corrupt-2025-03-01T07-30-00Z.json"_s;

// A complete, valid document; rows below damage parts of it.
const QByteArray kValid = "{'settings': {'onboardingDone': true},"
                          " 'routines': ["
                          "  {'id': 'r1', 'title': 'Laufen', 'category': 'body', 'duration': 1800,"
                          "   'windowStart': 420, 'windowEnd': 600},"
                          "  {'id': 'r2', 'title': 'Lesen', 'category': 'learning', 'duration': 1200,"
                          "   'windowStart': 1200, 'windowEnd': 1320}],"
                          " 'history': {'2025-02-28': {'day': '2025-02-28', 'doneRoutineIDs': ['r1'],"
                          "   'minutesByCategory': {'body': 30}}},"
                          " 'openTasks': [{'id': 't1', 'title': 'Steuer', 'category': 'project',"
                          "   'estimate': 3600, 'source': 'manual'}],"
                          " 'plan': {'day': '2025-03-01', 'items': [{'id': 'routine:r1@2025-03-01',"
                          "   'title': 'Laufen', 'category': 'body', 'start': '2025-03-01T06:30:00Z',"
                          "   'duration': 1800, 'source': 'routine'}]},"
                          " 'dismissals': {'yarvo:9': {'at': '2025-02-20T10:00:00Z'}},"
                          " 'praised': {'sportWeek': '2025-02-27T18:00:00Z'}}";

// Turns the single-quoted fixtures into real JSON, which keeps them free of escaped quotes.
QByteArray json(const QByteArray &singleQuoted)
{
    return JsonFixture::doubleQuoted(singleQuoted);
}

// Uses the same time as the loads do, so expected and loaded states agree in values taken from it.
StoredState decoded(const QByteArray &singleQuoted)
{
    return StateBuilders::decoded(singleQuoted, kNow);
}

// Returns an empty array for a missing file too, so a check that a file is gone has to use
// QFileInfo.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates missing parent folders, which shouldKeepAFileItCannotRead() uses to turn the state path
// itself into a folder.
bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The wildcard also finds copies with a UUID in the name, so an empty list means that nothing was
// set aside under either form.
QStringList corruptFiles(const QString &folder)
{
    return QDir(folder).entryList({ u"state.corrupt-*"_s }, QDir::Files);
}

} // namespace

class TestJSONStore : public QObject
{
    Q_OBJECT

private:
    // Keeps the folder alive for the length of one test; replacing it in init() deletes the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        // The store finds its file through the data location, so point that into a fresh folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Has to be set before defaultPath() is called, or the store would work in the real data
        // folder of the user. encodeName() gives the path in the encoding used for file names.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path()));
        m_folder = m_dir->filePath(u"Kolvexa"_s);
        m_path = m_folder + u"/state.json"_s;
    }

    // A missing file is a normal first start and not a problem: load() reports Missing without a
    // state and creates nothing. The folder appears only with the first save.
    void shouldStartFreshWithoutAFileAndCreateTheFolderOnTheFirstSave()
    {
        JSONStore store(JSONStore::defaultPath());
        QCOMPARE(store.path(), m_path);

        const auto loaded = store.load(kNow);

        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Missing);
        QVERIFY(!loaded.state);
        QVERIFY(!QFileInfo::exists(m_folder));
        QCOMPARE(store.save(StoredState()), std::nullopt);
        QVERIFY(QFileInfo(m_path).isFile());
        QVERIFY(corruptFiles(m_folder).isEmpty());
    }

    void shouldWriteSortedPrettyWholeSecondsAndReadThemBack()
    {
        StoredState state = decoded(kValid);
        // The 789 milliseconds are there to be lost: the file holds whole seconds, so the expected
        // state is cut to 07:30:00 before the comparison at the end.
        state.fixedEventsFetchedAt = QDateTime(QDate(2025, 3, 1), QTime(7, 30, 0, 789), QTimeZone::utc());
        JSONStore store(JSONStore::defaultPath());

        QCOMPARE(store.save(state), std::nullopt);
        const QByteArray text = contents(m_path);
        const auto loaded = JSONStore(JSONStore::defaultPath()).load(kNow);

        QVERIFY(text.contains("\"fixedEventsFetchedAt\": \"2025-03-01T07:30:00Z\""));
        QStringList topLevelKeys; // indented once: pretty-printed
        // The quote must follow exactly four spaces at the start of a line, so keys nested deeper,
        // which are indented further, do not match.
        const QRegularExpression topLevelKey(u"^    \"(\\w+)\":"_s, QRegularExpression::MultilineOption);
        for (auto it = topLevelKey.globalMatch(QString::fromUtf8(text)); it.hasNext();)
            topLevelKeys << it.next().captured(1);
        // The order is alphabetical. Keys that kValid leaves out, such as goals and health, are
        // written as well.
        QCOMPARE(topLevelKeys,
            (QStringList { u"blockPurposes"_s, u"completableSourceKeys"_s, u"dismissals"_s, u"extras"_s,
                u"fixedEvents"_s, u"fixedEventsFetchedAt"_s, u"goals"_s, u"health"_s, u"history"_s, u"openTasks"_s,
                u"plan"_s, u"praised"_s, u"reminders"_s, u"routines"_s, u"settings"_s, u"writeBack"_s }));
        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Read);
        state.fixedEventsFetchedAt = QDateTime(QDate(2025, 3, 1), QTime(7, 30), QTimeZone::utc());
        QCOMPARE(*loaded.state, state);
    }

    // Two different states are saved first, so the test can tell that the most recent good one
    // survives and not just any earlier one.
    void shouldKeepTheLastGoodFileWhenASaveFails()
    {
        JSONStore store(JSONStore::defaultPath());
        StoredState first = decoded(kValid);
        StoredState second = first;
        second.routines.removeLast();
        QCOMPARE(store.save(first), std::nullopt);
        QCOMPARE(store.save(second), std::nullopt);
        const QByteArray written = contents(m_path);

        StoredState unwritable = second;
        // JSON has no way to write NaN, so this state cannot be encoded and the save has to fail.
        unwritable.openTasks[0].estimate = std::numeric_limits<double>::quiet_NaN();
        const auto error = store.save(unwritable);

        QVERIFY(error);
        QCOMPARE(contents(m_path), written);
        QCOMPARE(*JSONStore(m_path).load(kNow).state, second);
        // Also shows that the failed save left no partial or temporary file in the folder.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList { u"state.json"_s });
    }

    void shouldSetADamagedFileAsideUnderTheLoadTime_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<JSONStore::Loaded::Outcome>("outcome");

        // Only the second routine has a duration of 1200, so only that one becomes bad; the rest
        // can be read, and the outcome is Salvaged.
        QByteArray badRoutine = json(kValid);
        badRoutine.replace("\"duration\": 1200", "\"duration\": \"long\"");
        QTest::newRow("a bad value inside one routine") << badRoutine << JSONStore::Loaded::Outcome::Salvaged;
        // Half of the text never closes the outer object. Without a complete object at the top
        // there is nothing to salvage key by key, which also holds for the array and the string
        // below.
        QTest::newRow("a truncated file")
            << json(kValid).left(kValid.size() / 2) << JSONStore::Loaded::Outcome::Unusable;
        QTest::newRow("an array at the top") << json("[{'settings': {}}]") << JSONStore::Loaded::Outcome::Unusable;
        QTest::newRow("a bare string") << json("'state'") << JSONStore::Loaded::Outcome::Unusable;
        // The length is given because the data begins with a zero byte, at which a plain string
        // constructor would stop and give an empty array.
        QTest::newRow("no JSON at all") << QByteArray("\x00\x01garbage", 9) << JSONStore::Loaded::Outcome::Unusable;
    }
    void shouldSetADamagedFileAsideUnderTheLoadTime()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(JSONStore::Loaded::Outcome, outcome);
        QVERIFY(put(m_path, bytes));
        JSONStore store(m_path);

        const auto loaded = store.load(kNow);

        QCOMPARE(loaded.outcome, outcome);
        // Only a salvaged file gives a state. For an unusable one the caller has to start from an
        // empty state, as the save below does with value_or().
        QCOMPARE(loaded.state.has_value(), outcome == JSONStore::Loaded::Outcome::Salvaged);
        QVERIFY(!loaded.problem.isEmpty());
        QCOMPARE(loaded.setAsidePath, m_folder + u'/' + kCorruptName);
        // The file set aside must hold the original bytes, including the parts that could not be
        // read, so nothing is lost by salvaging.
        QCOMPARE(contents(loaded.setAsidePath), bytes);
        // What could be read replaced the file at once; with nothing readable the file is gone,
        // as if the program had never run.
        if (loaded.state)
            QCOMPARE(JSONStore(m_path).load(kNow).state, loaded.state);
        else
            QVERIFY(!QFileInfo::exists(m_path));
        // Asked without reference to a store, so a true value left behind by load() would also
        // affect decoding elsewhere.
        QVERIFY(!Json::isLossy());
        QCOMPARE(store.keptFileReason(), std::nullopt);
        // Once the damaged file is set aside, saving is allowed again, and it must not touch the
        // copy.
        QCOMPARE(store.save(loaded.state.value_or(StoredState())), std::nullopt);
        QCOMPARE(contents(loaded.setAsidePath), bytes);
    }

    // Two damaged files loaded within the same second would get the same name. The later one gets
    // a UUID in upper case added, and the earlier copy stays as it was.
    void shouldCopyTheDamagedFileWhenItsAsideNameIsTaken()
    {
        QVERIFY(put(m_path, "{\"routines\": 5}"));
        QVERIFY(put(m_folder + u'/' + kCorruptName, "earlier"));
        JSONStore store(m_path);

        const auto loaded = store.load(kNow);

        // The top level is an object, so the file counts as salvaged although its only value is
        // unusable.
        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Salvaged);
        const QRegularExpression copyName(
            u"/state\\.corrupt-2025-03-01T07-30-00Z-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.json$"_s);
        QVERIFY2(copyName.match(loaded.setAsidePath).hasMatch(), qPrintable(loaded.setAsidePath));
        QCOMPARE(contents(loaded.setAsidePath), QByteArray("{\"routines\": 5}"));
        QCOMPARE(contents(m_folder + u'/' + kCorruptName), QByteArray("earlier"));
        const auto reread = JSONStore(m_path).load(kNow);
        QCOMPARE(reread.outcome, JSONStore::Loaded::Outcome::Read);
        QCOMPARE(reread.state, loaded.state);
        QCOMPARE(store.keptFileReason(), std::nullopt);
    }

    // The file can be read but is no JSON, so the outcome is Unusable, not Unreadable. As it
    // cannot be moved away, the store remembers it with the reason NotSetAside and refuses to
    // save.
    void shouldNotSaveOverADamagedFileThatCannotBeSetAside()
    {
        // Nothing can be renamed or created in /proc, and a process's command line is no JSON.
        JSONStore store(u"/proc/self/cmdline"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be set aside"_s));

        const auto loaded = store.load(kNow);

        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Unusable);
        QVERIFY(loaded.setAsidePath.isEmpty());
        QVERIFY(store.keptFileReason());
        QCOMPARE(store.keptFile()->why, JSONStore::KeptFile::Why::NotSetAside);
        QVERIFY(store.save(StoredState()));
    }

    void shouldSalvageKeyByKey_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QByteArray>("expected");

        // 'enabled' is optional, so the first routine stays and loses only that value. 'duration'
        // is required, so the second routine goes as a whole.
        QTest::newRow("routines: a bad optional value is repaired, a bad required one drops the routine")
            << QByteArray("{'settings': {'onboardingDone': true}, 'praised': {'sportWeek': '2025-02-27T18:00:00Z'},"
                          " 'routines': [{'id': 'r1', 'title': 'Laufen', 'category': 'body', 'duration': 1800,"
                          "   'windowStart': 420, 'windowEnd': 600, 'enabled': 'yes'},"
                          "  {'id': 'r2', 'title': 'Lesen', 'category': 'learning', 'duration': 'long',"
                          "   'windowStart': 1200, 'windowEnd': 1320}]}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'praised': {'sportWeek': '2025-02-27T18:00:00Z'},"
                          " 'routines': [{'id': 'r1', 'title': 'Laufen', 'category': 'body', 'duration': 1800,"
                          "   'windowStart': 420, 'windowEnd': 600}], 'dismissals': {}}");
        // One bad member is removed from each of the five maps, for example '2025-02-28' from
        // history and 't2' from extras, while its neighbours stay.
        QTest::newRow("maps lose only their bad members")
            << QByteArray("{'settings': {'onboardingDone': true},"
                          " 'history': {'2025-02-27': {'day': '2025-02-27'}, '2025-02-28': {'day': 5}},"
                          " 'extras': {'t1': {'note': 'n'}, 't2': 5},"
                          " 'praised': {'sportWeek': '2025-02-27T18:00:00Z', 'goalReached': 'yesterday'},"
                          " 'blockPurposes': {'laufen': {'category': {'_0': 'body'}}, 'x': {'bogus': {}}},"
                          " 'dismissals': {'yarvo:1': {'at': '2025-02-20T10:00:00Z'}, 'yarvo:2': {'at': 'then'}}}")
            << QByteArray("{'settings': {'onboardingDone': true},"
                          " 'history': {'2025-02-27': {'day': '2025-02-27'}}, 'extras': {'t1': {'note': 'n'}},"
                          " 'praised': {'sportWeek': '2025-02-27T18:00:00Z'},"
                          " 'blockPurposes': {'laufen': {'category': {'_0': 'body'}}},"
                          " 'dismissals': {'yarvo:1': {'at': '2025-02-20T10:00:00Z'}}}");
        // Three legacy entries become two dismissals because 'yarvo:1' is listed twice. The old
        // list has no times, so each gets the load time 07:30:00Z.
        QTest::newRow("legacy struck keys become dismissals at the load time")
            << QByteArray("{'settings': {'onboardingDone': true}, 'health': 'sick',"
                          " 'dismissedSourceKeys': ['yarvo:1', 'yarvo:2', 'yarvo:1']}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {"
                          " 'yarvo:1': {'at': '2025-03-01T07:30:00Z'}, 'yarvo:2': {'at': '2025-03-01T07:30:00Z'}}}");
        // The mere presence of 'dismissals' switches the legacy key off, even when the map is
        // empty; otherwise 'yarvo:1' would be struck again.
        QTest::newRow("with both keys only dismissals count")
            << QByteArray("{'settings': {'onboardingDone': true}, 'health': 'sick', 'dismissals': {},"
                          " 'dismissedSourceKeys': ['yarvo:1']}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}}");
        // Presence counts here as well: a value of the wrong type gives no dismissals and does not
        // bring the legacy list back.
        QTest::newRow("dismissals holding a list give none and the legacy key is not read")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': ['yarvo:1'],"
                          " 'dismissedSourceKeys': ['yarvo:1']}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}}");
        // Item 'b' has no category, start or duration and is dropped, as is the unreadable
        // 'checkedAt'; the day, item 'a' and 'sickSkipped' remain.
        QTest::newRow("a plan keeps the parts that decode")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}, 'plan': {'day': '2025-03-01',"
                          " 'items': [{'id': 'a', 'title': 'A', 'category': 'body', 'start': '2025-03-01T06:30:00Z',"
                          "   'duration': 600, 'source': 'manual'}, {'id': 'b', 'title': 'B'}],"
                          " 'checkedAt': 'soon', 'sickSkipped': ['Laufen']}}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}, 'plan': {'day': '2025-03-01',"
                          " 'items': [{'id': 'a', 'title': 'A', 'category': 'body', 'start': '2025-03-01T06:30:00Z',"
                          "   'duration': 600, 'source': 'manual'}], 'sickSkipped': ['Laufen']}}");
        // The day is the one part a plan cannot do without, so a number in its place empties the
        // whole plan.
        QTest::newRow("a plan without a day is empty")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}, 'plan': {'day': 7, 'items': []}}")
            << QByteArray("{'settings': {'onboardingDone': true}, 'dismissals': {}, 'plan': {'day': ''}}");
        // Records of the wrong type fall back to their defaults, so onboardingDone is false here.
        // A list is treated member by member: the number 2 goes and 'yarvo:1' stays. A date
        // without a time is no valid fetch time.
        QTest::newRow("unusable records keep their empty values")
            << QByteArray("{'settings': [], 'checkIn': {'day': '2025-03-01'}, 'writeBack': 1, 'health': 'sick',"
                          " 'completableSourceKeys': ['yarvo:1', 2], 'goals': {'id': 'g'}, 'dismissals': {},"
                          " 'fixedEventsFetchedAt': '2025-03-01'}")
            << QByteArray("{'settings': {'onboardingDone': false, 'blockedBundleIDs': []}, 'dismissals': {},"
                          " 'completableSourceKeys': ['yarvo:1']}");
    }
    void shouldSalvageKeyByKey()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QByteArray, expected);
        QVERIFY(!StoredState::decode(JsonFixture::parse(damaged), kNow)); // really damaged
        QVERIFY(put(m_path, json(damaged)));

        const auto loaded = JSONStore(m_path).load(kNow);

        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Salvaged);
        // The expected text is decoded and encoded too, so defaults are filled in on both sides.
        // Comparing the JSON first makes a mismatch easier to find than comparing whole states.
        QCOMPARE(JsonFixture::text(loaded.state->toJson()), JsonFixture::text(decoded(expected).toJson()));
        QCOMPARE(*loaded.state, decoded(expected));
    }

    void shouldKeepAFileItCannotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << u"folder"_s;
        QTest::newRow("a pipe in its place") << u"pipe"_s;
        QTest::newRow("a link to nothing") << u"dangling"_s;
        QTest::newRow("an input/output error") << u"io"_s;
    }
    void shouldKeepAFileItCannotRead()
    {
        // Tests may run as root, for whom permissions do not stop reading: every row is a file
        // that no permission would make readable.
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(m_folder));
        if (kind == u"folder"_s) {
            // Creates m_path as a folder with a file inside, whose content is checked at the end.
            QVERIFY(put(m_path + u"/inside"_s, "x"));
        } else if (kind == u"pipe"_s) {
            // Opening a pipe for reading normally waits until someone writes to it. Nobody does
            // here, so a load that simply opened the file would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        } else if (kind == u"dangling"_s) {
            // The link exists but its target does not. This must count as Unreadable and not as
            // Missing, or the next save would write over the link.
            QVERIFY(QFile::link(m_folder + u"/gone.json"_s, m_path));
        } else {
            // Reading a process's memory at address 0 fails with EIO.
            if (!QFileInfo::exists(u"/proc/self/mem"_s))
                QSKIP("no /proc/self/mem here");
            QVERIFY(QFile::link(u"/proc/self/mem"_s, m_path));
        }
        const QFileInfo before(m_path);
        JSONStore store(m_path);
        // The warning has to be announced before load(), and the test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Kolvexa: not saving over .* could not be read"_s));

        const auto loaded = store.load(kNow);
        // Tries to save a valid state, so the refusal can only be due to the file that was kept.
        const auto saveError = store.save(decoded(kValid));

        QCOMPARE(loaded.outcome, JSONStore::Loaded::Outcome::Unreadable);
        QVERIFY(!loaded.state);
        QVERIFY(!loaded.problem.isEmpty());
        // The store holds on to the reason after load() returns, and save() depends on it;
        // Unreadable tells this case from a damaged file that could not be set aside.
        QVERIFY(store.keptFileReason());
        QCOMPARE(store.keptFile()->why, JSONStore::KeptFile::Why::Unreadable);
        QVERIFY(saveError);
        const QFileInfo after(m_path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        if (kind == u"folder"_s)
            QCOMPARE(contents(m_path + u"/inside"_s), QByteArray("x"));
        // A file that could not be read is not set aside either: it stays under its own name.
        QVERIFY(corruptFiles(m_folder).isEmpty());
    }
};

} // namespace tst_jsonstore

// The tests need files and no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_jsonstore::TestJSONStore)
#include "tst_jsonstore.moc"
