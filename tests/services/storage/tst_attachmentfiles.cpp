/*
 * Checks AttachmentFiles on a real temporary directory tree: how new files are named, how images
 * are copied in and which paths remove() will delete. init() empties the tree before each test and
 * leaves the attachment folder missing, so a test creates what it needs. The deletion tests circle
 * one rule: an entry goes only if its parent, once links and dot dots are resolved, is the folder
 * itself.
 */
#include "storage/AttachmentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_attachmentfiles {

namespace {

// Creates missing parent folders first. The file is closed, and so fully written, when the helper
// returns.
void writeFile(const QString &path, const QByteArray &bytes = "image")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A QVERIFY would return from this helper only and let the test run on without its file;
    // qFatal ends the program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestAttachmentFiles : public QObject
{
    Q_OBJECT

private:
    // Removed from disk together with the test object. All tests share it, which is why init() has
    // to empty it.
    QTemporaryDir m_root;
    QString m_folder;

    // Built anew on each call from m_folder, so it follows the value that init() sets.
    AttachmentFiles files() const { return { m_folder }; }
    QString inRoot(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_root.isValid());
        // A fresh folder per test, created lazily by the code under test.
        QDir(m_root.path()).removeRecursively();
        // removeRecursively deletes the root directory as well, so it has to be made again at the
        // same path.
        QDir().mkpath(m_root.path());
        m_folder = inRoot(u"data/attachments"_s);
    }

    void shouldNameNewFilesByUuidAndCleanedExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("lower case stays") << u"png"_s << u"png"_s;
        QTest::newRow("upper case is lowered") << u"JPEG"_s << u"jpeg"_s;
        // The dot inside goes as well, otherwise the file would end up with the suffix "f".
        QTest::newRow("marks are dropped") << u"ti-f.f"_s << u"tiff"_s;
        QTest::newRow("empty becomes png") << QString() << u"png"_s;
        QTest::newRow("only dots becomes png") << u"..."_s << u"png"_s;
        // Without its slashes and dots "/../../etc" is just "etc", so the new file stays in the
        // folder.
        QTest::newRow("a path cannot escape") << u"/../../etc"_s << u"etc"_s;
    }
    void shouldNameNewFilesByUuidAndCleanedExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QString, suffix);

        const std::optional<QUrl> url = files().newURL(extension);

        QVERIFY(url);
        const QFileInfo info(url->toLocalFile());
        QCOMPARE(info.absolutePath(), m_folder);
        QCOMPARE(info.suffix(), suffix);
        // The name before the suffix must parse as a UUID, in upper case as the next check asks.
        QVERIFY(!QUuid::fromString(info.completeBaseName()).isNull());
        QVERIFY(info.completeBaseName() == info.completeBaseName().toUpper());
        // newURL creates the folder although nothing has been written yet.
        QVERIFY(QFileInfo(m_folder).isDir());
    }

    void shouldFailWhenFolderCannotBeMade()
    {
        // A plain file stands where a parent folder is needed, so creating the folder fails
        // whatever rights the user has.
        writeFile(inRoot(u"blocker"_s));
        const AttachmentFiles blocked { inRoot(u"blocker/attachments"_s) };
        QString error;

        QVERIFY(!blocked.newURL(u"png"_s, &error));
        QVERIFY(!error.isEmpty());
        // The source image does exist here, so the failure comes from the target folder.
        QVERIFY(!blocked.importImage(QUrl::fromLocalFile(inRoot(u"blocker"_s)), QDateTime(), &error));
    }

    void shouldCopyEachImportIntoItsOwnFile()
    {
        const QString source = inRoot(u"Pictures/Holiday Photo.JPG"_s);
        writeFile(source, "pixels");
        const QDateTime now(QDate(2026, 3, 4), QTime(9, 15), QTimeZone::utc());

        const std::optional<Attachment> first = files().importImage(QUrl::fromLocalFile(source), now);
        // Same source and same time as before, so neither can be what makes the file name unique.
        const std::optional<Attachment> second = files().importImage(QUrl::fromLocalFile(source), now);

        QVERIFY(first && second);
        QCOMPARE(first->kind, Attachment::Kind::Image);
        QCOMPARE(first->name, u"Holiday Photo.JPG"_s);
        QCOMPARE(first->addedAt, now);
        QVERIFY(first->location != second->location);
        // The attachment's id is separate from the UUID in its file name; one cannot be derived
        // from the other.
        QVERIFY(first->id != QFileInfo(first->location).completeBaseName());
        QCOMPARE(QFileInfo(first->location).absolutePath(), m_folder);
        // The stored file gets a lower-case suffix, while the name shown above keeps the spelling
        // of the source.
        QCOMPARE(QFileInfo(first->location).suffix(), u"jpg"_s);
        QFile copy(first->location);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("pixels"));
        // An import copies and never moves the user's file.
        QVERIFY(QFile::exists(source));
    }

    void shouldReportImportOfMissingFile()
    {
        QString error;
        QVERIFY(!files().importImage(QUrl::fromLocalFile(inRoot(u"gone.png"_s)), QDateTime(), &error));
        QVERIFY(!error.isEmpty());
    }

    // The path handed over may be spelled differently from the file that exists, so the rows tell
    // the text of a path from the place it leads to.
    void shouldDeleteOnlyFilesDirectlyInFolder_data()
    {
        QTest::addColumn<QString>("file"); // the file that exists, relative to the root
        QTest::addColumn<QString>("path"); // the path handed to remove, relative to the root
        QTest::addColumn<bool>("deleted");
        QTest::newRow("directly inside") << u"data/attachments/a.png"_s << u"data/attachments/a.png"_s << true;
        QTest::newRow("dot dot back into the folder")
            << u"data/attachments/a.png"_s << u"data/attachments/sub/../a.png"_s << true;
        QTest::newRow("sub-folder") << u"data/attachments/sub/a.png"_s << u"data/attachments/sub/a.png"_s << false;
        // The text begins with the folder, but the path resolves to data/notes.txt, one level
        // above it.
        QTest::newRow("dot dot out of the folder")
            << u"data/notes.txt"_s << u"data/attachments/../notes.txt"_s << false;
        // Comparing the paths as plain prefixes would take "attachments-old" for part of
        // "attachments".
        QTest::newRow("sibling folder sharing the prefix")
            << u"data/attachments-old/a.png"_s << u"data/attachments-old/a.png"_s << false;
        QTest::newRow("user's file elsewhere") << u"Documents/a.png"_s << u"Documents/a.png"_s << false;
    }
    void shouldDeleteOnlyFilesDirectlyInFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(bool, deleted);
        writeFile(inRoot(file));
        QDir().mkpath(m_folder);
        // Made for every row, because the path "sub/../a.png" can be resolved on disk only if
        // "sub" exists.
        QDir().mkpath(inRoot(u"data/attachments/sub"_s));

        files().remove({ inRoot(path) });

        QCOMPARE(!QFile::exists(inRoot(file)), deleted);
    }

    void shouldNotFollowLinkedFolderOutOfFolder()
    {
        const QString outside = inRoot(u"Documents/a.png"_s);
        writeFile(outside);
        QDir().mkpath(m_folder);
        // QFile::link takes the target first and the link second, so "docs" inside the folder
        // leads out to Documents.
        QVERIFY(QFile::link(inRoot(u"Documents"_s), inRoot(u"data/attachments/docs"_s)));

        files().remove({ inRoot(u"data/attachments/docs/a.png"_s) });

        QVERIFY(QFile::exists(outside));
    }

    // The link itself lies directly in the folder, so it may go; following it to the end would
    // delete the user's picture instead.
    void shouldRemoveLinkInFolderButNotItsTarget()
    {
        const QString outside = inRoot(u"Documents/a.png"_s);
        writeFile(outside);
        QDir().mkpath(m_folder);
        const QString link = inRoot(u"data/attachments/link.png"_s);
        QVERIFY(QFile::link(outside, link));

        files().remove({ link });

        // Asks about the link itself, since QFile::exists would follow it to the target.
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFile::exists(outside));
    }

    void shouldDeleteThroughLinkToFolder()
    {
        const QString inside = inRoot(u"data/attachments/a.png"_s);
        writeFile(inside);
        QVERIFY(QFile::link(m_folder, inRoot(u"shortcut"_s)));

        // The path names no attachment folder, yet its parent resolves to it through the shortcut,
        // so the file counts as directly inside.
        files().remove({ inRoot(u"shortcut/a.png"_s) });

        QVERIFY(!QFile::exists(inside));
    }

    void shouldPassOverMissingRelativeAndFolderPaths()
    {
        const QString kept = inRoot(u"data/attachments/kept.png"_s);
        writeFile(kept);
        QDir().mkpath(inRoot(u"data/attachments/sub"_s));

        // In order: a missing file, a relative path that must not be taken as relative to the
        // folder, a sub-folder, and a dot dot path that leads to the parent. None may be deleted
        // or stop the call.
        files().remove({ inRoot(u"data/attachments/gone.png"_s), u"kept.png"_s, inRoot(u"data/attachments/sub"_s),
            inRoot(u"data/attachments/.."_s) });

        QVERIFY(QFile::exists(kept));
        QVERIFY(QFileInfo(inRoot(u"data/attachments/sub"_s)).isDir());
    }

    void shouldDoNothingWithoutFolder()
    {
        const QString elsewhere = inRoot(u"a.png"_s);
        writeFile(elsewhere);

        files().remove({ elsewhere });

        QVERIFY(QFile::exists(elsewhere));
        // remove() must not create the folder on the way, unlike newURL.
        QVERIFY(!QFileInfo::exists(m_folder));
    }
};

} // namespace tst_attachmentfiles

QTEST_GUILESS_MAIN(tst_attachmentfiles::TestAttachmentFiles)
#include "tst_attachmentfiles.moc"
