// The backup files' type as the desktop learns it: installed from the build to a prefix of its
// own, compiled into the prefix's MIME database, and named by Qt's database for a ".kolvexa" file.

#include "TestPaths.h"

#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_backuptype {

class TestBackupType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldNameABackupFileByItsInstalledType()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        install.start(QStringLiteral(KOLVEXA_CMAKE),
            { u"--install"_s, testPath(KOLVEXA_BUILD_DIR), u"--component"_s, u"mime"_s, u"--prefix"_s, prefix.path() });
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        const QString share = prefix.filePath(u"share"_s);
        QVERIFY(QFile::exists(share + u"/mime/packages/com.zelmo.kolvexa.xml"_s));
        QCOMPARE(QProcess::execute(u"update-mime-database"_s, { share + u"/mime"_s }), 0);

        // Before the database is first used: it reads these once.
        qputenv("XDG_DATA_DIRS", share.toLocal8Bit());
        qputenv("XDG_DATA_HOME", prefix.filePath(u"home"_s).toLocal8Bit());
        const QMimeType type
            = QMimeDatabase().mimeTypeForFile(u"Mirelo-Sicherung-2026-03-02.kolvexa"_s, QMimeDatabase::MatchExtension);

        QCOMPARE(type.name(), u"application/x-kolvexa-backup"_s);
        QVERIFY(type.inherits(u"application/json"_s));
    }
};

} // namespace tst_backuptype

QTEST_GUILESS_MAIN(tst_backuptype::TestBackupType)
#include "tst_backuptype.moc"
