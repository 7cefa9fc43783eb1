/*
 * Exercises the reading, exporting, importing and daily rotation of backup files on real files in
 * a temporary folder. Documents are written as single-quoted text, turned into JSON by json() and
 * put on disk with put(); the results are then read back and compared with states decoded from the
 * same text. Time never comes from the clock: each call gets kNow or a time from berlin(), so file
 * names and timestamps can be stated exactly. init() gives each test and each data row a new
 * folder, settings file and snapshot counter, so none depends on the order in which they run.
 */
#include "JsonFixture.h"
#include "StateBuilders.h"
#include "storage/Backup.h"
#include "storage/DailyBackup.h"
#include "storage/JSONStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_backup {

namespace {

// Equals the createdAt that backupText() writes, so a backup read from that text can be compared
// with kNow directly.
const QDateTime kNow(QDate(2025, 3, 1), QTime(7, 30), QTimeZone::utc());
// Daily backups count days in this calendar. On 1 March 2025 Berlin is one hour ahead of UTC, so
// local midnight falls at 23:00 UTC and the tests can tell a local day from a UTC day.
const Calendar kBerlin(QTimeZone("Europe/Berlin"));

// The write-back queue is filled on purpose: the import test can then show that the queue is
// emptied in the imported state but kept in the safety copy.
const QByteArray kState = "{'settings': {'onboardingDone': true},"
                          " 'routines': [{'id': 'r1', 'title': 'Laufen', 'category': 'body', 'duration': 1800,"
                          "   'windowStart': 420, 'windowEnd': 600}],"
                          " 'writeBack': {'pending': {'yarvo:1': '2025-03-01T08:00:00Z'}, 'written': {},"
                          "   'reopening': ['yarvo:2']}}";

QByteArray json(const QByteArray &singleQuoted)
{
    return JsonFixture::doubleQuoted(singleQuoted);
}

// Decodes with kNow, the same time the tests hand to Backup::read(), so a value that depends on
// the decoding time comes out equal on both sides of a comparison.
StoredState decoded(const QByteArray &singleQuoted)
{
    return StateBuilders::decoded(singleQuoted, kNow);
}

// formatVersion is spliced in as raw text, not as a number, so a caller can pass "1", "1.5" or the
// quoted "'1'" to try a wrong type.
QByteArray backupText(const QByteArray &formatVersion, const QByteArray &state = kState)
{
    return json("{'formatVersion': " + formatVersion
        + ", 'appVersion': '1.4', 'createdAt': '2025-03-01T07:30:00Z', 'state': " + state + "}");
}

// A file that cannot be opened gives the same empty array as an empty file, so compare with
// non-empty bytes when the file has to exist.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the parent folders first and truncates a file that is already there. The result is false
// if the file cannot be opened or fewer bytes were taken than given, which is why callers wrap it
// in QVERIFY.
bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lists folders as well as files, so an unexpected entry of either kind breaks a comparison. The
// order is by name, which the expected lists have to follow.
QStringList names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes a Berlin wall-clock time in March 2025 and returns the instant in UTC: berlin(2, 0, 1) is
// 1 March, 23:01 UTC.
QDateTime berlin(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), QTimeZone("Europe/Berlin")).toUTC();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Owns the folder under which the tests create their files; QTemporaryDir deletes it with its
    // content when the pointer is replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    QString m_backups;
    // Counts how often the function from snapshot() was called, which shows whether a backup was
    // only skipped at the end or never asked for the state at all.
    int m_snapshots = 0;
    StoredState m_current;

    // The returned function reads m_current when it is called, not when it is made, so a test can
    // change the state between two backups. It captures this and must not outlive the test object.
    std::function<StoredState()> snapshot()
    {
        return [this] {
            ++m_snapshots;
            return m_current;
        };
    }

    // Sets both values a daily backup needs; shouldWriteNothingWhenNotAsked() shows that either
    // one alone leads to no backup.
    void enableDailyBackups(const QString &folder)
    {
        m_settings->setValue(u"autoBackupEnabled"_s, true);
        m_settings->setValue(u"autoBackupFolder"_s, folder);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. m_backups is
    // only a path here: the folder is not created, so tests can check whether the code under test
    // creates it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<QSettings>(m_dir->filePath(u"settings.ini"_s), QSettings::IniFormat);
        m_backups = m_dir->filePath(u"Backups"_s);
        m_snapshots = 0;
        m_current = decoded(kState);
    }

    // ---- Reading ------------------------------------------------------------------------------

    void shouldTellWhyABackupCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Backup::ReadError::Kind>("kind");
        QTest::addColumn<qint64>("version");

        using Kind = Backup::ReadError::Kind;
        // A version above 1 is reported as newer and one below 1 as unknown, and both errors carry
        // the number found. The rows for damaged files expect 0 instead.
        QTest::newRow("written by a later version") << backupText("2") << Kind::NewerVersion << qint64(2);
        QTest::newRow("version 0") << backupText("0") << Kind::UnknownVersion << qint64(0);
        QTest::newRow("version -1") << backupText("-1") << Kind::UnknownVersion << qint64(-1);
        // A version of the wrong JSON type or with a fraction counts as damage, not as an unknown
        // version, so no number is reported.
        QTest::newRow("version as a string") << backupText("'1'") << Kind::Damaged << qint64(0);
        QTest::newRow("version with a fraction") << backupText("1.5") << Kind::Damaged << qint64(0);
        QTest::newRow("no version") << json("{'appVersion': '1.4', 'createdAt': '2025-03-01T07:30:00Z', 'state': {}}")
                                    << Kind::Damaged << qint64(0);
        QTest::newRow("no appVersion") << json("{'formatVersion': 1, 'createdAt': '2025-03-01T07:30:00Z', 'state': {}}")
                                       << Kind::Damaged << qint64(0);
        QTest::newRow("no createdAt") << json("{'formatVersion': 1, 'appVersion': '1.4', 'state': {}}") << Kind::Damaged
                                      << qint64(0);
        // 08:30 at +01:00 is the same instant as 07:30Z, so this row is about how the time is
        // spelled, not about its value.
        QTest::newRow("createdAt with an offset")
            << json("{'formatVersion': 1, 'appVersion': '1.4', 'createdAt': '2025-03-01T08:30:00+01:00', 'state': {}}")
            << Kind::Damaged << qint64(0);
        // The routine lacks its category, duration and window. JSONStore would drop such a routine
        // and keep the rest, but a backup is accepted whole or not at all.
        QTest::newRow("one bad value in the state is not salvaged")
            << backupText("1", "{'routines': [{'id': 'r1', 'title': 'Laufen'}]}") << Kind::Damaged << qint64(0);
        QTest::newRow("a state that is no object") << backupText("1", "[]") << Kind::Damaged << qint64(0);
        // Already has double quotes and is cut off after the first member, so it does not go
        // through json().
        QTest::newRow("not JSON") << QByteArray("{\"formatVersion\": 1,") << Kind::Damaged << qint64(0);
        QTest::newRow("an array at the top") << json("[{'formatVersion': 1}]") << Kind::Damaged << qint64(0);
    }
    void shouldTellWhyABackupCannotBeRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Backup::ReadError::Kind, kind);
        QFETCH(qint64, version);
        const QString path = m_dir->filePath(u"chosen.kolvexa"_s);
        QVERIFY(put(path, bytes));

        const auto read = Backup::read(path, kNow);

        QVERIFY(!read);
        // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
        // separator between macro arguments.
        QCOMPARE(*read.error, (Backup::ReadError { kind, version }));
    }

    // Only formatVersion decides whether a backup can be read; appVersion is carried along as free
    // text. The replacement works on the converted text and therefore looks for double quotes.
    void shouldReadAVersionOneBackupWhateverItsAppVersion()
    {
        const QString path = m_dir->filePath(u"chosen.kolvexa"_s);
        QVERIFY(put(path, backupText("1").replace("\"1.4\"", "\"99.0 nightly\"")));

        const auto read = Backup::read(path, kNow);

        QVERIFY(read);
        QCOMPARE(*read.backup, (Backup { 1, u"99.0 nightly"_s, kNow, decoded(kState) }));
    }

    // A folder and a missing path both end in the Damaged error, so callers need no separate case
    // for them.
    void shouldRefuseWhatIsNoRegularFile()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(u"folder.kolvexa"_s)));

        QCOMPARE(*Backup::read(m_dir->filePath(u"folder.kolvexa"_s), kNow).error,
            Backup::ReadError { Backup::ReadError::Kind::Damaged });
        QCOMPARE(*Backup::read(m_dir->filePath(u"missing.kolvexa"_s), kNow).error,
            Backup::ReadError { Backup::ReadError::Kind::Damaged });
    }

    // The valid backup is padded to exactly Backup::maximumSize bytes, so the limit itself is
    // still allowed and one more space is refused. The padding keeps the JSON valid, which leaves
    // the size as the only reason for the refusal.
    void shouldReadUpTo32MiBAndRefuseOneByteMore()
    {
        QByteArray bytes = backupText("1");
        bytes.append(QByteArray(Backup::maximumSize - bytes.size(), ' ')); // white space is valid JSON
        const QString exact = m_dir->filePath(u"exact.kolvexa"_s);
        const QString over = m_dir->filePath(u"over.kolvexa"_s);
        QVERIFY(put(exact, bytes));
        QVERIFY(put(over, bytes + ' '));

        QVERIFY(Backup::read(exact, kNow));
        QCOMPARE(*Backup::read(over, kNow).error, Backup::ReadError { Backup::ReadError::Kind::TooLarge });
        // decode() checks the size by itself, so bytes that did not come through read() meet the
        // same limit.
        QCOMPARE(*Backup::decode(bytes + ' ', kNow).error, Backup::ReadError { Backup::ReadError::Kind::TooLarge });
    }

    // ---- Writing ------------------------------------------------------------------------------

    void shouldExportABackupThatReadsBackTheSame()
    {
        // The target already exists with other content, so the export has to replace it, unlike a
        // safety copy, which takes another name.
        const QString path = m_dir->filePath(u"deep/er/export.kolvexa"_s);
        QVERIFY(put(path, "an older export"));

        // The 450 milliseconds must be dropped: the text below holds 07:30:00Z, and the backup
        // read back has a createdAt equal to kNow.
        QCOMPARE(Backup::write(path, m_current, u"1.4"_s, kNow.addMSecs(450)), std::nullopt);

        const QByteArray text = contents(path);
        // The three position checks together require the order appVersion, createdAt,
        // formatVersion, state, which is alphabetical.
        QVERIFY(text.indexOf("\"appVersion\"") < text.indexOf("\"createdAt\""));
        QVERIFY(text.indexOf("\"createdAt\": \"2025-03-01T07:30:00Z\"") < text.indexOf("\"formatVersion\": 1"));
        QVERIFY(text.indexOf("\"formatVersion\"") < text.indexOf("\"state\""));
        QCOMPARE(*Backup::read(path, kNow).backup, (Backup { 1, u"1.4"_s, kNow, m_current }));
    }

    // The name has a resolution of one second. The second copy is made 300 ms later, so it would
    // get the name of the first; it gets a UUID of 36 characters appended instead, and both files
    // keep their own state.
    void shouldNameSafetyCopiesByTimeAndNeverReplaceOne()
    {
        const auto first = Backup::writeSafetyCopy(m_current, m_backups, u"1.4"_s, kNow);
        const auto second = Backup::writeSafetyCopy(StoredState(), m_backups, u"1.4"_s, kNow.addMSecs(300));

        QCOMPARE(first.error, std::nullopt);
        QCOMPARE(second.error, std::nullopt);
        QCOMPARE(first.path, m_backups + u"/Mirelo-vor-Import-2025-03-01T07-30-00Z.kolvexa"_s);
        const QRegularExpression withUuid(u"/Mirelo-vor-Import-2025-03-01T07-30-00Z-[0-9A-F-]{36}\\.kolvexa$"_s);
        QVERIFY2(withUuid.match(second.path).hasMatch(), qPrintable(second.path));
        QCOMPARE(Backup::read(first.path, kNow).backup->state, m_current);
        QCOMPARE(Backup::read(second.path, kNow).backup->state, StoredState());
    }

    // ---- Daily names and rotation ---------------------------------------------------------------

    void shouldRecogniseDailyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("daily");
        // A daily name needs one of the two prefixes, a real calendar day with leading zeros and
        // the .kolvexa ending. 30 February has the right shape but is no day, while 29 February
        // 2024 is one.
        QTest::newRow("current prefix") << u"Mirelo-Tagessicherung-2025-03-01.kolvexa"_s << true;
        QTest::newRow("legacy prefix") << u"Kolvexa-Tagessicherung-2024-12-31.kolvexa"_s << true;
        QTest::newRow("leap day") << u"Mirelo-Tagessicherung-2024-02-29.kolvexa"_s << true;
        QTest::newRow("no leading zeros") << u"Mirelo-Tagessicherung-2025-3-01.kolvexa"_s << false;
        QTest::newRow("30 February") << u"Mirelo-Tagessicherung-2025-02-30.kolvexa"_s << false;
        QTest::newRow("other ending") << u"Mirelo-Tagessicherung-2025-03-01.json"_s << false;
        QTest::newRow("safety copy") << u"Mirelo-vor-Import-2025-03-01T07-30-00Z.kolvexa"_s << false;
        QTest::newRow("no day") << u"Mirelo-Tagessicherung-.kolvexa"_s << false;
    }
    void shouldRecogniseDailyNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, daily);

        QCOMPARE(Backup::isDailyName(name, kBerlin), daily);
    }

    void shouldKeepTheNewestDailyBackups_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("legacy");
        QTest::addColumn<QStringList>("removed");

        // With a limit of 14, 15 files leave one too many, and the earliest day in the name is
        // removed.
        QTest::newRow("15 current: the oldest goes")
            << 15 << 0 << QStringList { u"Mirelo-Tagessicherung-2025-01-01.kolvexa"_s };
        // 16 files are two over the limit. The legacy files are dated December and the current
        // ones January, yet the legacy ones go: the prefix ranks before the date.
        QTest::newRow("14 current and 2 legacy: the legacy ones go, however new")
            << 14 << 2
            << QStringList { u"Kolvexa-Tagessicherung-2025-12-01.kolvexa"_s,
                   u"Kolvexa-Tagessicherung-2025-12-02.kolvexa"_s };
        QTest::newRow("fewer than 14: nothing goes") << 3 << 1 << QStringList();
    }
    void shouldKeepTheNewestDailyBackups()
    {
        QFETCH(int, current);
        QFETCH(int, legacy);
        QFETCH(QStringList, removed);
        // The day is padded to two digits, so 3 becomes "03"; without the zero the name would not
        // count as a daily one.
        QStringList all;
        for (int day = 1; day <= current; ++day)
            all << u"Mirelo-Tagessicherung-2025-01-%1.kolvexa"_s.arg(day, 2, 10, QChar(u'0'));
        for (int day = 1; day <= legacy; ++day)
            all << u"Kolvexa-Tagessicherung-2025-12-%1.kolvexa"_s.arg(day, 2, 10, QChar(u'0'));
        // None of these is a daily name, so they must neither be removed nor count towards the 14,
        // although two of them carry dates older than all the others.
        const QStringList foreign { u"notes.txt"_s, u"Mirelo-Tagessicherung-2025-02-30.kolvexa"_s,
            u"Mirelo-Tagessicherung-2020-1-01.kolvexa"_s, u"Mirelo-vor-Import-2020-01-01T00-00-00Z.kolvexa"_s };
        for (const QString &name : all + foreign)
            QVERIFY(put(m_backups + u'/' + name, "x"));

        QCOMPARE(Backup::rotate(m_backups, 14, kBerlin), std::nullopt);

        QStringList expected = all + foreign;
        for (const QString &name : removed)
            expected.removeOne(name);
        // The list was built by prefix and not by name, so it has to be sorted to match the order
        // of names().
        expected.sort();
        QCOMPARE(names(m_backups), expected);
    }

    // rotate() returns an optional error, so QVERIFY passes here when there is one.
    void shouldReportAFolderItCannotList() { QVERIFY(Backup::rotate(m_dir->filePath(u"missing"_s), 14, kBerlin)); }

    // ---- The daily backup ---------------------------------------------------------------------

    void shouldWriteOneDailyBackupPerLocalDay()
    {
        enableDailyBackups(m_backups);
        DailyBackup daily(*m_settings, true, u"1.4"_s);

        // The three calls are at 08:00, 22:59 and 23:01 UTC on the same UTC day. Only the last
        // crosses midnight in Berlin, so two files are due, not one or three.
        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());
        daily.backUpIfDue(berlin(1, 23, 59), kBerlin, snapshot());
        daily.backUpIfDue(berlin(2, 0, 1), kBerlin, snapshot());

        // The call at 23:59 did not even ask for the state: the day is checked before the snapshot
        // is taken.
        QCOMPARE(m_snapshots, 2);
        QCOMPARE(names(m_backups),
            (QStringList {
                u"Mirelo-Tagessicherung-2025-03-01.kolvexa"_s, u"Mirelo-Tagessicherung-2025-03-02.kolvexa"_s }));
        const auto read = Backup::read(m_backups + u"/Mirelo-Tagessicherung-2025-03-02.kolvexa"_s, kNow);
        // createdAt keeps the exact instant, 23:01 UTC on 1 March, while the file name carries the
        // local day, 2 March.
        QCOMPARE(*read.backup, (Backup { 1, u"1.4"_s, berlin(2, 0, 1), m_current }));
        QVERIFY(!daily.failed());
    }

    void shouldRotateAfterWritingTheDailyBackup()
    {
        enableDailyBackups(m_backups);
        // The files hold only "x", so rotation has to go by their names. With the legacy file and
        // the new backup there are 16, two over the limit: the legacy file and 1 February go,
        // which leaves 2 February as the first.
        for (int day = 1; day <= 14; ++day)
            QVERIFY(put(m_backups + u"/Mirelo-Tagessicherung-2025-02-%1.kolvexa"_s.arg(day, 2, 10, QChar(u'0')), "x"));
        QVERIFY(put(m_backups + u"/Kolvexa-Tagessicherung-2025-02-28.kolvexa"_s, "x"));
        DailyBackup daily(*m_settings, true, u"1.4"_s);

        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());

        const QStringList left = names(m_backups);
        QCOMPARE(left.size(), 14);
        QCOMPARE(left.first(), u"Mirelo-Tagessicherung-2025-02-02.kolvexa"_s);
        QCOMPARE(left.last(), u"Mirelo-Tagessicherung-2025-03-01.kolvexa"_s);
    }

    // The existence of the day's file is enough; its content is not checked, and here it is no
    // backup at all. The day still counts as attempted although nothing was written.
    void shouldTakeAnExistingFileOfTheDayAsDone()
    {
        enableDailyBackups(m_backups);
        const QString today = m_backups + u"/Mirelo-Tagessicherung-2025-03-01.kolvexa"_s;
        QVERIFY(put(today, "written before a restart"));
        DailyBackup daily(*m_settings, true, u"1.4"_s);

        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());

        QCOMPARE(contents(today), QByteArray("written before a restart"));
        QCOMPARE(m_snapshots, 0);
        QCOMPARE(daily.attemptedDay(), std::optional<QString>(u"2025-03-01"_s));
    }

    void shouldBackUpTheImportedStateTheSameDay()
    {
        enableDailyBackups(m_backups);
        DailyBackup daily(*m_settings, true, u"1.4"_s);
        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());
        m_current = StoredState(); // what the import brought

        // Without this call the next backUpIfDue() would find the day done and leave the old state
        // in the file. After it the same file is written again, which the later createdAt proves.
        daily.stateImported();
        daily.backUpIfDue(berlin(1, 9, 1), kBerlin, snapshot());

        const auto read = Backup::read(m_backups + u"/Mirelo-Tagessicherung-2025-03-01.kolvexa"_s, kNow);
        QCOMPARE(read.backup->state, StoredState());
        QCOMPARE(read.backup->createdAt, berlin(1, 9, 1));
    }

    void shouldFlagAFailureOnceAndTryAgainOnlyAfterASettingsChange()
    {
        const QString notAFolder = m_dir->filePath(u"plain-file"_s);
        // A plain file stands where the folder should be, so no backup can be written below it.
        QVERIFY(put(notAFolder, "x"));
        enableDailyBackups(notAFolder);
        DailyBackup daily(*m_settings, true, u"1.4"_s);
        QSignalSpy changed(&daily, &DailyBackup::failedChanged);
        // The first failure must log this warning, since Qt Test fails a test whose expected
        // message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Kolvexa: daily backup failed: "_s));

        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());
        // From here on the same warning fails the test, so the call at 10:00 has to stay silent: a
        // failed day counts as attempted and is not tried again by itself.
        QTest::failOnWarning(QRegularExpression(u"daily backup failed"_s));
        daily.backUpIfDue(berlin(1, 10), kBerlin, snapshot());

        QVERIFY(daily.failed());
        QCOMPARE(changed.count(), 1);

        m_settings->setValue(u"autoBackupFolder"_s, m_backups);
        // A settings change allows another attempt on the same day. Its success clears the flag,
        // which gives the second failedChanged signal.
        daily.settingsChanged(berlin(1, 11), kBerlin, snapshot());

        QVERIFY(!daily.failed());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(names(m_backups), QStringList { u"Mirelo-Tagessicherung-2025-03-01.kolvexa"_s });
    }

    void shouldWriteNothingWhenNotAsked_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("folder");
        // Each row takes away exactly one of the three conditions, so each is shown to be
        // necessary by itself.
        QTest::newRow("dry run or no state file") << false << true << true;
        QTest::newRow("switched off") << true << false << true;
        QTest::newRow("no folder chosen") << true << true << false;
    }
    void shouldWriteNothingWhenNotAsked()
    {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(bool, folder);
        if (enabled)
            m_settings->setValue(u"autoBackupEnabled"_s, true);
        if (folder)
            m_settings->setValue(u"autoBackupFolder"_s, m_backups);
        DailyBackup daily(*m_settings, active, u"1.4"_s);
        // Matches any warning: having nothing to do must not be logged as a problem.
        QTest::failOnWarning(QRegularExpression(u".*"_s));

        daily.backUpIfDue(berlin(1, 9), kBerlin, snapshot());

        QCOMPARE(m_snapshots, 0);
        QVERIFY(!QFileInfo::exists(m_backups));
        QVERIFY(!daily.failed());
    }

    // ---- Importing ----------------------------------------------------------------------------

    void shouldWriteASafetyCopyBeforeTheImportedStateReplacesTheFile()
    {
        JSONStore store(m_dir->filePath(u"Kolvexa/state.json"_s));
        QCOMPARE(store.save(m_current), std::nullopt);
        StoredState incoming = decoded(kState);
        // Without routines the incoming state differs from m_current, so the comparisons below can
        // tell which of the two was saved. It still has the filled write-back queue of kState.
        incoming.routines.clear();
        const Backup backup { 1, u"1.3"_s, kNow.addDays(-3), incoming };
        int prepared = 0;
        // The import calls this after emptying the write-back queue and before saving, so the day
        // set here has to appear both in the returned state and in the file.
        const auto prepare = [&](StoredState &state) {
            ++prepared;
            QVERIFY(state.writeBack == WriteBackQueue());
            state.plan.day = u"2025-03-01"_s;
        };

        const auto first = Backup::import(backup, store, m_current, u"1.4"_s, kNow, prepare);
        // Uses the same time as the first import, so its safety copy meets a taken name and gets
        // the UUID ending.
        const auto second = Backup::import(backup, store, *first.state, u"1.4"_s, kNow, prepare);

        QCOMPARE(first.error, std::nullopt);
        QCOMPARE(prepared, 2);
        StoredState expected = incoming;
        expected.writeBack = WriteBackQueue();
        expected.plan.day = u"2025-03-01"_s;
        QCOMPARE(*first.state, expected);
        // A new store reads the file, which proves that the state was written and not merely
        // returned.
        QCOMPARE(*JSONStore(store.path()).load(kNow).state, expected);
        QCOMPARE(first.safetyCopyPath, m_dir->filePath(u"Kolvexa/Mirelo-vor-Import-2025-03-01T07-30-00Z.kolvexa"_s));
        // The safety copy holds the state from before the import, with its queue, and names the
        // running version 1.4, not the 1.3 of the imported backup.
        QCOMPARE(Backup::read(first.safetyCopyPath, kNow).backup->state, m_current);
        QCOMPARE(Backup::read(first.safetyCopyPath, kNow).backup->appVersion, u"1.4"_s);
        QVERIFY(second.safetyCopyPath.contains(QRegularExpression(u"T07-30-00Z-[0-9A-F-]{36}\\.kolvexa$"_s)));
    }

    // With a plain file in place of the folder the safety copy cannot be created. The import has
    // to stop there: prepare is not called, no state is returned and the file in the way keeps its
    // content.
    void shouldChangeNothingWhenTheSafetyCopyFails()
    {
        QVERIFY(put(m_dir->filePath(u"Kolvexa"_s), "a file where the folder should be"));
        JSONStore store(m_dir->filePath(u"Kolvexa/state.json"_s));
        bool prepared = false;

        const auto imported = Backup::import(Backup { 1, u"1.3"_s, kNow, StoredState() }, store, m_current, u"1.4"_s,
            kNow, [&](StoredState &) { prepared = true; });

        QVERIFY(imported.error);
        QVERIFY(!imported.state);
        QVERIFY(!prepared);
        QCOMPARE(contents(m_dir->filePath(u"Kolvexa"_s)), QByteArray("a file where the folder should be"));
    }

    void shouldNotImportOverAStateFileThatCouldNotBeRead()
    {
        const QString path = m_dir->filePath(u"Kolvexa/state.json"_s);
        QVERIFY(QDir().mkpath(path));
        JSONStore store(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
        // The load has to come first, because that is how the store learns that its file is
        // unreadable; the import then refuses to replace it.
        QCOMPARE(store.load(kNow).outcome, JSONStore::Loaded::Outcome::Unreadable);

        const auto imported
            = Backup::import(Backup { 1, u"1.3"_s, kNow, StoredState() }, store, m_current, u"1.4"_s, kNow, {});

        QVERIFY(imported.error);
        QVERIFY(!imported.state);
        // Only the original entry is left, so the refused import has left no safety copy behind
        // either.
        QCOMPARE(names(m_dir->filePath(u"Kolvexa"_s)), QStringList { u"state.json"_s });
        QVERIFY(QFileInfo(path).isDir());
    }
};

} // namespace tst_backup

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_backup::TestBackup)
#include "tst_backup.moc"
