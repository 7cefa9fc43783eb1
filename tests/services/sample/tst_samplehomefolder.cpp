/*
 * Exercises SampleHomeFolder against real folders on disk, with a fixed time and calendar. Each
 * test owns a fresh QTemporaryDir as the runtime folder, so no files carry over from one test to
 * the next. Four tests hand that folder to build and check what is created, replaced or refused.
 * The last one goes through handoffHome, which is given no path and finds the folder by the
 * environment.
 */
#include "model/DaySettings.h"
#include "sample/SampleHomeFolder.h"
#include "support/Calendar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_samplehomefolder {

namespace {

// Time and calendar are fixed because the day reaches the disk: 6 March 2026 gives the expected
// path .codex/sessions/2026/03/06 below, so the two must be changed together.
const Calendar berlin { QTimeZone("Europe/Berlin") };
const QDateTime now = berlin.instant(QDate(2026, 3, 6), 18 * 60);

// A file that cannot be opened reads as empty, so a check on its content fails instead of needing
// an error path here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSampleHomeFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldBuildTheHomeInAPrivateFolder()
    {
        // given a private runtime folder (QTemporaryDir makes it 0700)
        QTemporaryDir runtime;
        // when
        const auto home = SampleHomeFolder::build(runtime.path(), now, DaySettings(), berlin);
        // then
        QVERIFY(home);
        QCOMPARE(*home, runtime.filePath(u"kolvexa-sample-home"_s));
        // The mask keeps the read bits of group and others; comparing with an empty set demands
        // that neither is left.
        QCOMPARE(QFileInfo(*home).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // Plain C strings, because QVERIFY2 takes one as its message and so names the missing
        // file.
        for (const char *file : { ".kolvexa/handoffs/a_mirelo.md", ".kolvexa/handoffs/b_landingpage.md",
                 ".kolvexa/handoffs/c_crm.md", ".kolvexa/handoffs/d_fendro.md", ".kolvexa/runs/sample-long",
                 ".codex/sessions/2026/03/06/rollout-sample.jsonl" })
            QVERIFY2(QFileInfo::exists(QDir(*home).filePath(QString::fromLatin1(file))), file);
        // Linux cannot set a creation time: the modification time is the one that is set.
        QCOMPARE(QFileInfo(QDir(*home).filePath(u".kolvexa/runs/sample-long"_s)).lastModified().toUTC(), now);
    }

    void shouldReplaceAnEarlierHomeOfOurs()
    {
        QTemporaryDir runtime;
        const auto first = SampleHomeFolder::build(runtime.path(), now, DaySettings(), berlin);
        // A file that build does not write itself: it would survive if the second build wrote over
        // the old home without clearing it first.
        QFile stray(QDir(*first).filePath(u".kolvexa/handoffs/zz_old.md"_s));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        const auto second = SampleHomeFolder::build(runtime.path(), now, DaySettings(), berlin);
        QCOMPARE(second, first);
        QVERIFY(!QFileInfo::exists(stray.fileName()));
    }

    void shouldLeaveALinkAndWhatItPointsToAlone()
    {
        // given a link at the sample home's name that points to someone's folder
        QTemporaryDir runtime;
        QTemporaryDir elsewhere;
        QFile precious(elsewhere.filePath(u"precious.txt"_s));
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.close();
        // The first argument is the target, the second the name of the link.
        QVERIFY(QFile::link(elsewhere.path(), runtime.filePath(u"kolvexa-sample-home"_s)));
        // when
        const auto home = SampleHomeFolder::build(runtime.path(), now, DaySettings(), berlin);
        // then
        QCOMPARE(home, std::nullopt);
        // Both ends count: deleting through the link would lose this file, while replacing the
        // link would keep the file but fail the next check.
        QVERIFY(QFileInfo::exists(precious.fileName()));
        QVERIFY(QFileInfo(runtime.filePath(u"kolvexa-sample-home"_s)).isSymLink());
    }

    void shouldRefuseAFolderOthersCanEnter()
    {
        QTemporaryDir runtime;
        // The owner keeps full rights, so the refusal cannot come from a folder that is not
        // writable.
        QVERIFY(QFile::setPermissions(runtime.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(SampleHomeFolder::build(runtime.path(), now, DaySettings(), berlin), std::nullopt);
        // The refusal has to come before anything is created.
        QVERIFY(!QFileInfo::exists(runtime.filePath(u"kolvexa-sample-home"_s)));
    }

    void shouldBuildOnceAndThenLeaveTheFilesAsTheyAre()
    {
        // given the user's runtime folder
        QTemporaryDir runtime;
        // The variable stays set for the whole process. Qt Test runs the slots in the order of
        // declaration, so the tests above do not see it.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const auto home = SampleHomeFolder::handoffHome(now, berlin);
        QVERIFY(home);
        QVERIFY(home->startsWith(runtime.path()));
        const QString mirelo = QDir(*home).filePath(u".kolvexa/handoffs/a_mirelo.md"_s);
        // The deleted file is the marker: a second build would write it again.
        QVERIFY(QFile::remove(mirelo));
        // when asked again
        const auto again = SampleHomeFolder::handoffHome(now.addSecs(60), berlin);
        // then
        QCOMPARE(again, home);
        QVERIFY(!QFileInfo::exists(mirelo));
        QVERIFY(readAll(QDir(*home).filePath(u".kolvexa/handoffs/c_crm.md"_s)).startsWith("---\n"));
    }
};

} // namespace tst_samplehomefolder

QTEST_GUILESS_MAIN(tst_samplehomefolder::TestSampleHomeFolder)
#include "tst_samplehomefolder.moc"
