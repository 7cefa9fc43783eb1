/*
 * Feeds AttachmentIntake with drops, pastes and file choices and checks what becomes of them:
 * links and most files stay references, pictures are copied into an attachments folder. Results
 * arrive later through the event loop, at callbacks that append to shared lists, so the tests poll
 * for them; where nothing may arrive, they first wait for the workers to finish and handle pending
 * events. Source files live in one directory for the whole run, and most tests that look at copies
 * give the intake a folder of its own. Opening, revealing and choosing files go through
 * replaceable functions or a private bus name, so no desktop is needed.
 */
#include "LocalTime.h"
#include "SimulatedClock.h"
#include "quickadd/AttachmentIntake.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_attachmentintake {

namespace {

// Ends the whole program on failure, since a test without its source files would fail in
// misleading ways. The file is flushed and closed when the object goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file chooser that answers at once with what the user "picked".
QCoro::Task<QList<QUrl>> answer(QList<QUrl> picked)
{
    // The list is passed by value, so the coroutine owns its copy and does not depend on the
    // caller's variable.
    co_return picked;
}

// Includes hidden files, so that a leftover with a leading dot is not missed. A folder that does
// not exist gives an empty list as well.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A stand-in for the desktop's file manager on the private session bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public Q_SLOTS:
    // The slot's name and its two arguments form the D-Bus method, so neither may change. The
    // second argument, the startup id, is ignored.
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

} // namespace

class TestAttachmentIntake : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands at a fixed instant, so the time of an attachment can be compared exactly.
    SimulatedClock m_clock { LocalTime::utc(u"2025-03-04T08:00:00Z"_s) };
    // Collects what would otherwise be opened on the desktop, in the order of the calls.
    QList<QUrl> m_opened;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The common settings for an intake that stores its copies in the given folder. The functions
    // for choosing files and for filing under a key are left to the tests that need them.
    AttachmentIntake::Options options(const QString &folder)
    {
        AttachmentIntake::Options options;
        options.files = AttachmentFiles { folder };
        options.pastedImageName = [] { return u"Eingefügtes Bild"_s; };
        options.openUrl = [this](const QUrl &url) { m_opened.append(url); };
        options.sessionBus = [] { return QDBusConnection::sessionBus(); };
        return options;
    }

    // Drops the data with the given allowed actions and collects what is delivered.
    struct Drop
    {
        Qt::DropAction accepted = Qt::IgnoreAction;
        // Shared, because deliveries arrive after the drop has returned and the struct has been
        // handed on by value.
        std::shared_ptr<QList<Attachment>> added = std::make_shared<QList<Attachment>>();
    };
    struct Refusal
    {
        QString name;
        AttachmentFiles::Refusal why;
    };
    // Where the attachments go: handed to the test while `receiver` exists, refusals collected.
    AttachmentIntake::Destination destination(const std::shared_ptr<QList<Attachment>> &added,
        QObject *receiver = nullptr, const std::shared_ptr<QList<Refusal>> &refusals = {})
    {
        AttachmentIntake::Destination destination;
        // Without a receiver of its own a test uses the test object, which outlives each test.
        destination.receiver = receiver ? receiver : this;
        // Holds the list by shared pointer, so a delivery that comes after the test method has
        // ended still writes to live memory.
        destination.add = [added](const Attachment &attachment) { added->append(attachment); };
        // Without a list a refusal is dropped silently, which suits tests that look only at what
        // was added.
        destination.refused = [refusals](const QString &name, AttachmentFiles::Refusal why) {
            if (refusals)
                refusals->append({ name, why });
        };
        return destination;
    }

    // Hands the data to the intake as a drop target would, with the actions the source allows. The
    // returned list is still empty, and the caller has to let the event loop run to see it filled.
    Drop drop(AttachmentIntake &intake, const QMimeData &data, Qt::DropActions allowed = Qt::CopyAction,
        QObject *receiver = nullptr)
    {
        Drop result;
        result.accepted = intake.load(data, allowed, destination(result.added, receiver));
        // Nothing is delivered while the drop is handled.
        if (!result.added->isEmpty())
            qFatal("delivered before the drop returned");
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The upper-case suffix is used later to check that a copy gets a lower-case one.
        write(path(u"Photo.JPG"_s), "jpeg bytes");
        write(path(u"offer.pdf"_s), "%PDF");
        QDir(m_dir.path()).mkpath(u"Project"_s);
        // A path below this file can never become a folder, not even for a user with all
        // permissions.
        write(path(u"blocker"_s), "a file where the folder would be");
    }

    // Runs before each test and each data row, so addresses opened earlier are not counted again.
    void init() { m_opened.clear(); }

    void shouldAddEachEntryOfAFileManagerDrop()
    {
        AttachmentIntake intake(options(path(u"attachments"_s)), m_clock);
        QMimeData data;
        // The folder comes with a trailing slash, as file managers may send it; the location
        // expected below has none.
        data.setUrls({ QUrl::fromLocalFile(path(u"Photo.JPG"_s)), QUrl::fromLocalFile(path(u"offer.pdf"_s)),
            QUrl::fromLocalFile(path(u"Project"_s) + u"/"_s) });
        // The source would also permit a move, but the intake must settle for a copy, or the
        // source could remove the originals.
        const Drop result = drop(intake, data, Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(result.accepted, Qt::CopyAction);
        // The picture is copied on a worker thread, so it arrives later than the entries that are
        // only referred to.
        QTRY_COMPARE(result.added->size(), 3);

        // Keyed by name so that the order of arrival does not matter. The keys come sorted by
        // character code, capitals first: Photo.JPG, Project, offer.pdf.
        QMap<QString, Attachment> byName;
        for (const Attachment &attachment : std::as_const(*result.added))
            byName.insert(attachment.name, attachment);
        QCOMPARE(byName.keys(), (QStringList { u"Photo.JPG"_s, u"Project"_s, u"offer.pdf"_s }));
        const Attachment photo = byName.value(u"Photo.JPG"_s);
        QCOMPARE(photo.kind, Attachment::Kind::Image);
        // Only the picture now lies in the attachments folder. The PDF and the folder keep their
        // own paths, as the checks below show.
        QCOMPARE(QFileInfo(photo.location).absolutePath(), path(u"attachments"_s));
        QVERIFY(photo.location.endsWith(u".jpg"_s));
        QCOMPARE(byName.value(u"offer.pdf"_s).kind, Attachment::Kind::File);
        QCOMPARE(byName.value(u"offer.pdf"_s).location, path(u"offer.pdf"_s));
        QCOMPARE(byName.value(u"Project"_s).location, path(u"Project"_s));
        QCOMPARE(photo.addedAt, m_clock.now());
        QVERIFY(QFile::exists(path(u"Photo.JPG"_s)));
    }

    void shouldTakeLinksAndImageBytes_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("format");
        QTest::addColumn<Attachment::Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");

        const QList<QUrl> link { QUrl(u"https://www.example.org/a?b=c"_s) };
        // Browsers offer a dragged picture both as an address and as bytes. The address wins, and
        // its host becomes the name.
        QTest::newRow("browser: link and picture give the link")
            << link << u"image/png"_s << Attachment::Kind::Link << u"www.example.org"_s << QString();
        QTest::newRow("png bytes") << QList<QUrl>() << u"image/png"_s << Attachment::Kind::Image
                                   << u"Eingefügtes Bild"_s << u"png"_s;
        QTest::newRow("jpeg bytes") << QList<QUrl>() << u"image/jpeg"_s << Attachment::Kind::Image
                                    << u"Eingefügtes Bild"_s << u"jpg"_s;
        // The suffix falls back to png when the type is not known.
        QTest::newRow("unknown image type: png") << QList<QUrl>() << u"image/x-kolvexa-unknown"_s
                                                 << Attachment::Kind::Image << u"Eingefügtes Bild"_s << u"png"_s;
        // An address with a scheme other than http, https or file, or of a missing file, must not
        // hide the picture that came with it.
        QTest::newRow("only unusable addresses: the picture")
            << QList<QUrl> { QUrl(u"ftp://example.org/x"_s), QUrl::fromLocalFile(path(u"gone.txt"_s)) }
            << u"image/png"_s << Attachment::Kind::Image << u"Eingefügtes Bild"_s << u"png"_s;
    }

    void shouldTakeLinksAndImageBytes()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, format);
        QFETCH(Attachment::Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QTemporaryDir folder;
        AttachmentIntake intake(options(folder.path()), m_clock);
        QMimeData data;
        data.setUrls(urls);
        // The same bytes serve each format and are no real picture, so the suffix has to come from
        // the MIME type and the data is stored without being decoded.
        data.setData(format, "\x89PNG picture");
        const Drop result = drop(intake, data);
        QCOMPARE(result.accepted, Qt::CopyAction);
        QTRY_COMPARE(result.added->size(), 1);
        const Attachment &made = result.added->first();
        QCOMPARE(made.kind, kind);
        QCOMPARE(made.name, name);
        if (kind == Attachment::Kind::Link) {
            QCOMPARE(made.location, u"https://www.example.org/a?b=c"_s);
            // A link is only noted; nothing is written for it.
            QVERIFY(filesIn(folder.path()).isEmpty());
        } else {
            QCOMPARE(QFileInfo(made.location).suffix(), suffix);
            // Exactly one file, so no temporary file is left beside the finished copy.
            QCOMPARE(filesIn(folder.path()), QStringList { QFileInfo(made.location).fileName() });
        }
    }

    // Three addresses fail for three reasons: the scheme, the missing file and the empty host. In
    // the second row the file itself is usable, so only the allowed action can be the cause.
    void shouldRefuseDropsWithoutUsableEntries_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<Qt::DropActions>("allowed");
        QTest::newRow("ftp, missing file, host-less http") << QList<QUrl> { QUrl(u"ftp://example.org/x"_s),
            QUrl::fromLocalFile(path(u"gone.txt"_s)), QUrl(u"http:///path"_s) }
                                                           << Qt::DropActions(Qt::CopyAction);
        QTest::newRow("a move only") << QList<QUrl> { QUrl::fromLocalFile(path(u"offer.pdf"_s)) }
                                     << Qt::DropActions(Qt::MoveAction);
    }

    void shouldRefuseDropsWithoutUsableEntries()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(Qt::DropActions, allowed);
        AttachmentIntake intake(options(path(u"attachments"_s)), m_clock);
        QMimeData data;
        data.setUrls(urls);
        const Drop result = drop(intake, data, allowed);
        QCOMPARE(result.accepted, Qt::IgnoreAction);
        // Gives a delivery that was wrongly queued the chance to arrive before the list is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(result.added->isEmpty());
    }

    void shouldStoreNothingWhereNoFolderCanBeMade()
    {
        // A file stands where the folder would be made, which no permission can work around.
        AttachmentIntake intake(options(path(u"blocker/attachments"_s)), m_clock);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path(u"Photo.JPG"_s)) });
        const Drop result = drop(intake, data);
        // The drop is accepted before the copy is tried, so a failure on the worker cannot change
        // this value any more.
        QCOMPARE(result.accepted, Qt::CopyAction);
        // The second drop takes the other way into the folder: image bytes to be written, not a
        // file to be copied.
        QMimeData bytes;
        bytes.setData(u"image/png"_s, "png");
        const Drop second = drop(intake, bytes);
        // Lets queued work start. Without it the check for idle workers could pass before there
        // was anything to do.
        QTest::qWait(0);
        QTRY_VERIFY(QThreadPool::globalInstance()->activeThreadCount() == 0);
        QCoreApplication::processEvents();
        QVERIFY(result.added->isEmpty() && second.added->isEmpty());
        // The three are Photo.JPG, offer.pdf and blocker from initTestCase, so neither drop left a
        // stray file beside them.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
    }

    void shouldRemoveACopyWhoseReceiverIsGone()
    {
        QTemporaryDir folder;
        AttachmentIntake intake(options(folder.path()), m_clock);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path(u"Photo.JPG"_s)) });
        // Created with new so that it can be destroyed at a chosen moment, while its copy is still
        // on the way.
        auto *receiver = new QObject;
        const Drop result = drop(intake, data, Qt::CopyAction, receiver);
        // No event has been handled since the drop, so the receiver is gone before a result can be
        // delivered.
        delete receiver;
        // The copy is made on a worker and taken back on this thread once its result arrives,
        // which on a loaded machine is some turns of the event loop after the worker is done.
        QTRY_VERIFY(QThreadPool::globalInstance()->activeThreadCount() == 0);
        // Polls, since the copy is removed only when its result reaches this thread.
        QTRY_VERIFY(filesIn(folder.path()).isEmpty());
        QVERIFY(result.added->isEmpty());
    }

    void shouldReadThePasteboard_data()
    {
        QTest::addColumn<bool>("imagesOnly");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");

        // All three kinds are offered at once, and the single name expected shows that the kinds
        // are not mixed: files come before the image and the image before the text.
        QTest::newRow("files first") << false << true << true << u"https://a.example"_s
                                     << QStringList { u"offer.pdf"_s };
        QTest::newRow("then the image") << false << false << true << u"https://a.example"_s
                                        << QStringList { u"Eingefügtes Bild"_s };
        // The blanks and the line break around the address are removed before it is judged, and
        // the host becomes the name.
        QTest::newRow("then a trimmed link")
            << false << false << false << u"  https://a.example/x \n"_s << QStringList { u"a.example"_s };
        QTest::newRow("text that is no link") << false << false << false << u"mailto:a@b.c"_s << QStringList();
        // A file and a link are present but no picture, so the paste yields nothing instead of
        // falling back to them.
        QTest::newRow("images only skips files and text")
            << true << true << false << u"https://a.example"_s << QStringList();
    }

    void shouldReadThePasteboard()
    {
        QFETCH(bool, imagesOnly);
        QFETCH(bool, withFile);
        QFETCH(bool, withImage);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QTemporaryDir folder;
        AttachmentIntake intake(options(folder.path()), m_clock);
        QMimeData data;
        if (withFile)
            data.setUrls({ QUrl::fromLocalFile(path(u"offer.pdf"_s)) });
        if (withImage) {
            // Passed as an image object, not as encoded bytes, so the intake has to encode it
            // before it can store it.
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            data.setImageData(picture);
        }
        data.setText(text);
        const auto added = std::make_shared<QList<Attachment>>();
        // Nothing is copied or written while the paste is handled.
        QCOMPARE(intake.paste(data, imagesOnly, destination(added)), names.size());
        // The number returned by paste is an announcement: the caller learns how many results to
        // expect before the first one arrives.
        QVERIFY(added->isEmpty());
        QTRY_COMPARE(added->size(), names.size());
        QStringList made;
        for (const Attachment &attachment : std::as_const(*added))
            made.append(attachment.name);
        QCOMPARE(made, names);
    }

    // Two of the four attachments must be ignored without an error: the file that is gone and the
    // address whose scheme is javascript. The opened list is compared as a whole, so the order of
    // the calls counts too.
    void shouldOpenOnlyWhatExists()
    {
        AttachmentIntake intake(options(path(u"attachments"_s)), m_clock);
        Attachment file { u"1"_s, Attachment::Kind::File, u"offer.pdf"_s, path(u"offer.pdf"_s), m_clock.now() };
        Attachment gone { u"2"_s, Attachment::Kind::File, u"gone"_s, path(u"gone.txt"_s), m_clock.now() };
        Attachment link { u"3"_s, Attachment::Kind::Link, u"x"_s, u"https://x.example/p"_s, m_clock.now() };
        Attachment badLink { u"4"_s, Attachment::Kind::Link, u"x"_s, u"javascript:alert(1)"_s, m_clock.now() };
        QVERIFY(AttachmentIntake::exists(link) && AttachmentIntake::exists(file) && !AttachmentIntake::exists(gone));
        for (const Attachment &attachment : { file, gone, link, badLink })
            intake.open(attachment);
        QCOMPARE(m_opened, (QList<QUrl> { QUrl::fromLocalFile(path(u"offer.pdf"_s)), QUrl(u"https://x.example/p"_s) }));
    }

    // The names are what the chooser returned, in that order; the copies are those among them that
    // must end up in the folder. A cancelled chooser returns an empty list.
    void shouldMakeAttachmentsOfTheChosenFiles_data()
    {
        QTest::addColumn<bool>("images");
        QTest::addColumn<QList<QUrl>>("picked");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("copies");
        const QUrl photo = QUrl::fromLocalFile(path(u"Photo.JPG"_s));
        QTest::newRow("files and a folder")
            << false
            << QList<QUrl> { photo, QUrl::fromLocalFile(path(u"offer.pdf"_s)), QUrl::fromLocalFile(path(u"Project"_s)) }
            << QStringList { u"Photo.JPG"_s, u"offer.pdf"_s, u"Project"_s } << QStringList { u"Photo.JPG"_s };
        QTest::newRow("pictures") << true << QList<QUrl> { photo } << QStringList { u"Photo.JPG"_s }
                                  << QStringList { u"Photo.JPG"_s };
        QTest::newRow("cancelled") << false << QList<QUrl>() << QStringList() << QStringList();
    }

    void shouldMakeAttachmentsOfTheChosenFiles()
    {
        QFETCH(bool, images);
        QFETCH(QList<QUrl>, picked);
        QFETCH(QStringList, names);
        QFETCH(QStringList, copies);
        QTemporaryDir folder;
        AttachmentIntake::Options chooser = options(folder.path());
        // An optional tells "not asked yet" apart from "asked with false".
        std::optional<bool> asked;
        // Writes to the local variable by reference, which is sound only because the test waits
        // for the call before it ends. The picked files are held by value.
        chooser.chooseFiles = [&asked, picked](bool imagesOnly) {
            asked = imagesOnly;
            return answer(picked);
        };
        AttachmentIntake intake(chooser, m_clock);

        const auto chosen = std::make_shared<QList<Attachment>>();
        intake.choose(images, destination(chosen));
        QTRY_VERIFY(asked.has_value());
        // For the cancelled row this holds at once. The waiting that follows is what would reveal
        // an attachment too many.
        QTRY_COMPARE(chosen->size(), names.size());
        QTRY_VERIFY(QThreadPool::globalInstance()->activeThreadCount() == 0);
        QCoreApplication::processEvents();

        QCOMPARE(asked, std::optional(images));
        QStringList madeNames;
        QStringList copied;
        for (const Attachment &attachment : std::as_const(*chosen)) {
            madeNames.append(attachment.name);
            // A picture must lie in the attachments folder, while anything else must still point
            // at its original place.
            if (attachment.kind == Attachment::Kind::Image) {
                QCOMPARE(QFileInfo(attachment.location).absolutePath(), folder.path());
                copied.append(attachment.name);
            } else {
                QCOMPARE(attachment.location, path(attachment.name));
            }
        }
        QCOMPARE(madeNames, names);
        QCOMPARE(copied, copies);
        // Counts the real files as well, so a copy made without being delivered would be noticed.
        QCOMPARE(filesIn(folder.path()).size(), copies.size());
    }

    void shouldRefuseWhatIsNoPictureSizedFileAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<AttachmentFiles::Refusal>("why");
        // Opening a pipe for reading blocks until someone writes to it, so the kind of file must
        // be checked before any read. The suffix must not be enough to pass for a picture.
        QTest::newRow("a pipe named like a picture") << u"pipe.png"_s << AttachmentFiles::Refusal::NotAFile;
        // The device delivers zeros without end, so a copy would never finish. The check has to
        // look at the target of the link, not at the link.
        QTest::newRow("a link to a device") << u"zero.png"_s << AttachmentFiles::Refusal::NotAFile;
        QTest::newRow("more than the limit") << u"huge.png"_s << AttachmentFiles::Refusal::TooLarge;
    }

    void shouldRefuseWhatIsNoPictureSizedFileAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(AttachmentFiles::Refusal, why);
        QTemporaryDir sources;
        const QString source = sources.filePath(name);
        if (name == u"pipe.png"_s) {
            // mkfifo returns 0 on success.
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        } else if (name == u"zero.png"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, source));
        } else {
            // One byte over the limit is the smallest size that has to be refused.
            QFile huge(source);
            // Sparse: no disk is spent on it.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(AttachmentFiles::maxCopyBytes + 1));
        }
        QTemporaryDir folder;
        AttachmentIntake intake(options(folder.path()), m_clock);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(source) });
        const auto added = std::make_shared<QList<Attachment>>();
        const auto refusals = std::make_shared<QList<Refusal>>();

        // The refused file is counted in the announcement; its refusal takes the place of the
        // attachment.
        QCOMPARE(intake.paste(data, false, destination(added, this, refusals)), 1);

        // The refusal comes through the event loop, which a copy waiting on the pipe would block.
        QTRY_COMPARE(refusals->size(), 1);
        QCOMPARE(refusals->first().name, name);
        QCOMPARE(refusals->first().why, why);
        // A refused entry reaches the caller once, as a refusal, and leaves no partial copy in the
        // folder.
        QVERIFY(added->isEmpty());
        QVERIFY(filesIn(folder.path()).isEmpty());
    }

    // A copy that cannot be written is told too, with the name of what was pasted, so that a
    // view waiting for everything a paste announced hears of each one.
    void shouldTellACopyThatCouldNotBeWritten_data()
    {
        // The two rows take different ways to the folder, by copying a file and by writing an
        // encoded image, and both must report the failure.
        QTest::addColumn<bool>("picture"); // a picture file, else image bytes
        QTest::newRow("a picture file") << true;
        QTest::newRow("image bytes") << false;
    }

    void shouldTellACopyThatCouldNotBeWritten()
    {
        QFETCH(bool, picture);
        QTemporaryDir sources;
        const QString source = sources.filePath(u"photo.png"_s);
        write(source, "picture");
        // The attachments folder cannot be made: a file stands where its parent should be.
        write(sources.filePath(u"blocked"_s), "file");
        AttachmentIntake intake(options(sources.filePath(u"blocked/attachments"_s)), m_clock);
        QMimeData data;
        if (picture) {
            data.setUrls({ QUrl::fromLocalFile(source) });
        } else {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::blue);
            data.setImageData(image);
        }
        const auto added = std::make_shared<QList<Attachment>>();
        const auto refusals = std::make_shared<QList<Refusal>>();

        // Still announces one result although the folder cannot be made, because the failure shows
        // only when the copy is tried.
        QCOMPARE(intake.paste(data, false, destination(added, this, refusals)), 1);

        QTRY_COMPARE(refusals->size(), 1);
        // A file is reported under its own name; image bytes have none and get the name set for
        // pasted pictures.
        QCOMPARE(refusals->first().name, picture ? u"photo.png"_s : u"Eingefügtes Bild"_s);
        QCOMPARE(refusals->first().why, AttachmentFiles::Refusal::Failed);
        QVERIFY(added->isEmpty());
    }

    void shouldMakeCopiesOnlyTheUserCanRead()
    {
        QTemporaryDir sources;
        const QString source = sources.filePath(u"script.png"_s);
        write(source, "picture");
        // Readable and executable for everyone, rwxr-xr-x, so a copy that took over the
        // permissions of its source would be caught.
        QVERIFY(QFile::setPermissions(source,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        QTemporaryDir parent;
        // Does not exist yet, so the intake has to create it and its permissions are the intake's
        // doing.
        const QString folder = parent.filePath(u"attachments"_s);
        AttachmentIntake intake(options(folder), m_clock);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(source) });
        const Drop result = drop(intake, data);
        QTRY_COMPARE(result.added->size(), 1);
        QMimeData bytes;
        // Image bytes have no source file to take permissions from, so this path needs its own
        // check.
        bytes.setData(u"image/png"_s, "png");
        const Drop written = drop(intake, bytes);
        QTRY_COMPARE(written.added->size(), 1);

        const auto owner = QFile::ReadOwner | QFile::WriteOwner;
        // Qt reports the rights of the current user as separate flags beside those of the owner,
        // so they are masked out. What remains must be exactly read and write for the owner; an
        // execute flag would fail the comparison.
        QCOMPARE(QFile::permissions(result.added->first().location) & ~(QFile::ReadUser | QFile::WriteUser), owner);
        QCOMPARE(QFile::permissions(written.added->first().location) & ~(QFile::ReadUser | QFile::WriteUser), owner);
        // The folder also needs the execute right, without which its owner could not enter it: rwx
        // for the owner and nothing for others.
        QCOMPARE(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            owner | QFile::ExeOwner);
    }

    void shouldFileUnderTheKeyTakenAtTheStart()
    {
        // The card that asked has gone by the time the chooser answers; the files still reach
        // the item it showed then.
        QTemporaryDir folder;
        AttachmentIntake::Options chooser = options(folder.path());
        // Takes the place of the item's store and keeps the key beside each attachment, so the
        // test can see under which item it was filed.
        QList<std::pair<QString, Attachment>> filed;
        chooser.fileUnder = [&filed](const QString &key, const Attachment &attachment) {
            filed.append({ key, attachment });
        };
        QList<QUrl> picked { QUrl::fromLocalFile(path(u"Photo.JPG"_s)) };
        chooser.chooseFiles = [picked](bool) { return answer(picked); };
        AttachmentIntake intake(chooser, m_clock);
        // Stands for the view that asked. It is the receiver of the destination, so its end rules
        // out the normal delivery.
        auto *card = new QObject;
        const auto added = std::make_shared<QList<Attachment>>();
        AttachmentIntake::Destination where = destination(added, card);
        where.extrasKey = u"task-1"_s;

        intake.choose(false, where);
        delete card;

        QTRY_COMPARE(filed.size(), 1);
        QCOMPARE(filed.first().first, u"task-1"_s);
        // With a key the copy is kept although the receiver is gone; without one it would be
        // removed, as in shouldRemoveACopyWhoseReceiverIsGone.
        QCOMPARE(filesIn(folder.path()), QStringList { QFileInfo(filed.first().second.location).fileName() });
        // The attachment took the way by key only and was not delivered a second time to the
        // destination.
        QVERIFY(added->isEmpty());
    }

    void shouldRemoveCopiesNotDeliveredWhenTheIntakeGoes()
    {
        QTemporaryDir folder;
        auto intake = std::make_unique<AttachmentIntake>(options(folder.path()), m_clock);
        QMimeData data;
        // The same picture twice gives two copies to clean up, which may be at different stages
        // when the intake goes.
        data.setUrls({ QUrl::fromLocalFile(path(u"Photo.JPG"_s)), QUrl::fromLocalFile(path(u"Photo.JPG"_s)) });
        const Drop result = drop(*intake, data);
        // The program ends while the copies are made or wait for delivery.
        intake.reset();
        // Workers may still finish a copy after the intake is gone, so the folder is judged only
        // once they are idle and their events are handled.
        QTRY_VERIFY(QThreadPool::globalInstance()->activeThreadCount() == 0);
        QCoreApplication::processEvents();
        QVERIFY(result.added->isEmpty());
        QVERIFY(filesIn(folder.path()).isEmpty());
    }

    void shouldRevealInTheFileManagerElseOpenTheFolder()
    {
        AttachmentIntake intake(options(path(u"attachments"_s)), m_clock);
        const Attachment file { u"1"_s, Attachment::Kind::File, u"offer.pdf"_s, path(u"offer.pdf"_s), m_clock.now() };

        // No file manager on the bus: the folder opens.
        intake.reveal(file);
        // The fallback opens the folder that holds the file, not the file itself.
        QTRY_COMPARE(m_opened, QList<QUrl> { QUrl::fromLocalFile(m_dir.path()) });

        m_opened.clear();
        FakeFileManager manager;
        // A connection under its own name is a separate client on the bus, so the call from the
        // intake really travels over D-Bus to the fake manager.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"file-manager"_s);
        // The object is registered before the service name, so whoever finds the name on the bus
        // also finds the object behind it.
        QVERIFY(bus.registerObject(u"/org/freedesktop/FileManager1"_s, &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.FileManager1"_s));
        intake.reveal(file);
        // The manager gets file URIs and not plain paths, as the interface asks for.
        QTRY_COMPARE(manager.shown, QStringList { QUrl::fromLocalFile(path(u"offer.pdf"_s)).toString() });
        // The folder must not open in addition when the file manager has taken the call.
        QVERIFY(m_opened.isEmpty());
        // Gives the name back, so that a later lookup finds no file manager on the bus.
        bus.unregisterService(u"org.freedesktop.FileManager1"_s);
        QDBusConnection::disconnectFromBus(u"file-manager"_s);
    }
};

} // namespace tst_attachmentintake

// Runs on a QCoreApplication; QImage and QMimeData as used here need no display.
QTEST_GUILESS_MAIN(tst_attachmentintake::TestAttachmentIntake)
#include "tst_attachmentintake.moc"
