// Outreach lists as real files: the line ends and encodings editors write, what must never be
// read (a FIFO, a folder, a huge file), a table written by pandoc, one parse shared by every
// view of a path, a file edited while shown, and the sent marks across a restart.

#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_contactlists {

namespace {

// Two contacts whose ids are their links; the second company holds an escaped pipe, which must not
// split the cell.
const QByteArray table = "| Name | Firma | LinkedIn |\n|---|---|---|\n"
                         "| Anna Berg | Acme | https://www.linkedin.com/in/anna |\n"
                         "| Bo Lind | Beta \\| Gamma | https://www.linkedin.com/in/bo |\n";

// False on a failed open or a short write. An existing file is emptied first, and the file is
// closed on return, so a reader sees all the bytes.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// One temporary folder serves every test and data row, so each test uses its own file names;
// readsFiles reuses one name and clears it first.
class TestContactLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kind picks what is put at the path: "file" writes the bytes, "fifo" and "folder" create
    // those instead, and "none" leaves the path empty.
    void readsFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ContactListRead::Outcome>("outcome");
        QTest::addColumn<ContactListRead::Problem>("problem");
        QTest::addColumn<QStringList>("ids");

        using O = ContactListRead::Outcome;
        using P = ContactListRead::Problem;
        // Compared as a list, so the contacts must also come in file order.
        const QStringList both { u"https://www.linkedin.com/in/anna"_s, u"https://www.linkedin.com/in/bo"_s };
        QTest::newRow("LF") << u"file"_s << table << O::Listed << P::None << both;
        QTest::newRow("CRLF") << u"file"_s << QByteArray(table).replace("\n", "\r\n") << O::Listed << P::None << both;
        QTest::newRow("lone CR") << u"file"_s << QByteArray(table).replace('\n', '\r') << O::Listed << P::None << both;
        QTest::newRow("byte order mark") << u"file"_s << QByteArray("\xEF\xBB\xBF") + table << O::Listed << P::None
                                         << both;
        // C2 A0 is the no-break space in UTF-8. It stands on both sides of the link, and the id
        // must include neither it nor the "(neu)" behind it.
        QTest::newRow("no-break space before a link")
            << u"file"_s << QByteArray("### Anna\n- Profil:\xC2\xA0https://www.linkedin.com/in/anna\xC2\xA0(neu)\n")
            << O::Listed << P::None << QStringList { u"https://www.linkedin.com/in/anna"_s };
        // The byte F6 is ö in Latin-1 but never occurs in valid UTF-8. The file is there, so the
        // outcome is Unreadable and not Missing.
        QTest::newRow("Latin-1") << u"file"_s << QByteArray("### K\xF6ln\n") << O::Unreadable << P::NotUtf8
                                 << QStringList();
        // Plain ASCII, so the encoding gives no reason to refuse it; only the size of 5,000,000
        // bytes does.
        QTest::newRow("5 MB") << u"file"_s << QByteArray(5'000'000, 'x') << O::Unreadable << P::TooLarge
                              << QStringList();
        // A readable file without contacts is Listed with no ids, which keeps it apart from a
        // missing one.
        QTest::newRow("no contacts") << u"file"_s << QByteArray("# Notizen\n") << O::Listed << P::None << QStringList();
        QTest::newRow("nothing there") << u"none"_s << QByteArray() << O::Missing << P::None << QStringList();
        // Something exists at the path here and in the next row, but as it is no regular file it
        // counts as Missing, with no problem reported.
        QTest::newRow("FIFO") << u"fifo"_s << QByteArray() << O::Missing << P::None << QStringList();
        QTest::newRow("folder") << u"folder"_s << QByteArray() << O::Missing << P::None << QStringList();
    }

    void readsFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(ContactListRead::Outcome, outcome);
        QFETCH(ContactListRead::Problem, problem);
        QFETCH(QStringList, ids);

        const QString path = m_dir.filePath(u"list.md"_s);
        // Clears a file or FIFO left by the row before; the next line does the same for a folder.
        // Without this mkfifo would fail on the existing name.
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (kind == u"file"_s)
            QVERIFY(write(path, bytes));
        else if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path));

        // Through the shared lists, on their worker: a FIFO must not leave the read waiting.
        ContactLists lists;
        QSignalSpy changed(&lists, &ContactLists::listChanged);
        lists.hold(path);
        // wait() counts only signals that arrive after it starts, so the result has to come
        // through the event loop and not from within hold().
        QVERIFY(changed.wait(5000));
        const auto read = lists.list(path);
        QVERIFY(read);
        QCOMPARE(read->outcome, outcome);
        QCOMPARE(read->problem, problem);
        QStringList found;
        for (const LinkedInContact &contact : read->contacts)
            found.append(contact.id);
        QCOMPARE(found, ids);
        // Only this row checks the unescaping: "Beta \| Gamma" in the file must read as "Beta |
        // Gamma".
        if (QTest::currentDataTag() == "LF"_L1)
            QCOMPARE(read->contacts.at(1).company, u"Beta | Gamma"_s);
        lists.release(path);
    }

    void readsTheEmptyPathAsMissing()
    {
        const ContactListFile::Result result = ContactListFile::read(QString());
        // Read directly, without the shared lists: even an empty path must give a read, whose
        // outcome is then Missing.
        QVERIFY(result.read);
        QCOMPARE(result.read->outcome, ContactListRead::Outcome::Missing);
    }

    // pandoc is a real writer of pipe tables: cells with a pipe come out escaped, columns padded.
    void readsATableWrittenByPandoc()
    {
        const QString pandoc = QStandardPaths::findExecutable(u"pandoc"_s);
        if (pandoc.isEmpty())
            QSKIP("pandoc is not installed");
        const QString csv = m_dir.filePath(u"contacts.csv"_s);
        // The CSV quotes keep the message with its comma in one field. The second contact has no
        // company and a one-word message.
        QVERIFY(write(csv,
            "Name,Rolle,Firma,Profil,Nachricht\n"
            "Anna Berg,Head of Sales,\"Acme | Labs\",https://www.linkedin.com/in/anna,\"Hallo Anna, ich schreibe dir "
            "wegen eurer Planung.\"\n"
            "Émile Zola,Autor,,https://www.linkedin.com/in/emile,Kurz\n"));
        QProcess process;
        process.start(pandoc, { u"-f"_s, u"csv"_s, u"-t"_s, u"gfm"_s, csv });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray markdown = process.readAllStandardOutput();
        // Checks the premise first: if pandoc wrote the pipe unescaped, the test would stop here
        // and show its output.
        QVERIFY2(markdown.contains("\\|"), markdown.constData());

        const QString path = m_dir.filePath(u"pandoc.md"_s);
        QVERIFY(write(path, markdown));
        const ContactListFile::Result result = ContactListFile::read(path);
        QVERIFY(result.read);
        const QList<LinkedInContact> &contacts = result.read->contacts;
        QCOMPARE(contacts.size(), 2);
        QCOMPARE(contacts[0].company, u"Acme | Labs"_s);
        QCOMPARE(contacts[0].role, u"Head of Sales"_s);
        QCOMPARE(contacts[0].id, u"https://www.linkedin.com/in/anna"_s);
        QCOMPARE(contacts[0].draft, u"Hallo Anna, ich schreibe dir wegen eurer Planung."_s);
        QCOMPARE(contacts[1].name, u"Émile Zola"_s);
        // The message cell holds "Kurz", yet no draft is expected, while the full sentence of the
        // first contact is taken as one.
        QCOMPARE(contacts[1].draft, std::nullopt);
    }

    // The navigation, the pane and the pills hold the same path: one parse for all of them, and
    // one more when the file changes, which every holder hears of.
    void sharesOneParsePerChange()
    {
        const QString path = m_dir.filePath(u"shared.md"_s);
        QVERIFY(write(path, table));
        // Declared before the handles, so it is destroyed after them and their pointers stay
        // valid.
        ContactLists lists;
        ContactListHandle navigation;
        ContactListHandle pane;
        navigation.setLists(&lists);
        pane.setLists(&lists);
        QSignalSpy paneChanged(&pane, &ContactListHandle::changed);
        navigation.setPath(path);
        pane.setPath(path);
        // The list arrives later through the event loop, so this polls instead of checking once.
        QTRY_VERIFY(pane.list());
        QCOMPARE(pane.list()->contacts.size(), 2);
        QCOMPARE(lists.parses(), 1);

        // Written as editors do: a new file renamed over the old one.
        const QString fresh = m_dir.filePath(u"shared.md.new"_s);
        QVERIFY(write(fresh, QByteArray(table) + "| Cleo | Delta | https://www.linkedin.com/in/cleo |\n"));
        // QFile::rename does not replace an existing file, so the old one goes first. The path is
        // briefly empty, and the count of 2 below means that gap must not add a parse.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(fresh, path));
        QTRY_COMPARE(pane.list()->contacts.size(), 3);
        QCOMPARE(navigation.list()->contacts.size(), 3);
        QCOMPARE(lists.parses(), 2);

        // Another file of the folder changing does not parse this one again.
        QVERIFY(write(m_dir.filePath(u"other.txt"_s), "x"));
        // A parse that must not happen gives no signal to wait for, so a fixed pause gives a wrong
        // one time to show up.
        QTest::qWait(400);
        QCOMPARE(lists.parses(), 2);
    }

    // The INI format separates list items with commas and reads a list of one back as a plain
    // string; the rows with one id cover both.
    void sentSetSurvivesARestart_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList { u"https://www.linkedin.com/in/anna"_s };
        QTest::newRow("one with a comma") << QStringList { u"Bo|Beta, Inc."_s };
        QTest::newRow("two") << QStringList { u"Bo|Beta"_s, u"https://www.linkedin.com/in/anna"_s };
    }

    void sentSetSurvivesARestart()
    {
        QFETCH(QStringList, marked);
        // Each row gets its own file: "one with a comma" becomes defaults-one-with-a-comma.ini.
        const QString file = m_dir.filePath(
            u"defaults-%1.ini"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        {
            // The inner block matters: QSettings writes its pending changes when destroyed, so the
            // file is complete before it is copied.
            QSettings defaults(file, QSettings::IniFormat);
            LinkedInProgress progress(defaults);
            QSignalSpy changed(&progress, &LinkedInProgress::sentChanged);
            for (const QString &id : marked)
                progress.markSent(id);
            QCOMPARE(changed.size(), marked.size());
        }
        // A new process reads the file afresh; a copy at a new path keeps this process's cache of
        // the first file out of the way.
        const QString copy = file + u".copy"_s;
        // With nothing marked there may be no file to copy; settings on a missing path simply
        // start empty.
        if (QFile::exists(file))
            QVERIFY(QFile::copy(file, copy));
        QSettings defaults(copy, QSettings::IniFormat);
        LinkedInProgress progress(defaults);
        // Compared as sets, so the order in which ids were marked does not count.
        QCOMPARE(progress.sent(), QSet<QString>(marked.cbegin(), marked.cend()));
    }

    void markingTwiceNotifiesOnce()
    {
        QSettings defaults(m_dir.filePath(u"twice.ini"_s), QSettings::IniFormat);
        LinkedInProgress progress(defaults);
        QSignalSpy changed(&progress, &LinkedInProgress::sentChanged);
        progress.markSent(u"a"_s);
        progress.markSent(u"a"_s);
        // The second mark of the same id must neither signal again nor store the id twice.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(
            defaults.value(QLatin1StringView(LinkedInProgress::settingsKey)).toStringList(), QStringList { u"a"_s });
    }

    void wrongKindOfValueReadsAsNothing()
    {
        QSettings defaults(m_dir.filePath(u"wrong.ini"_s), QSettings::IniFormat);
        // A map under the key cannot be turned into a string list, so the sent set must start
        // empty instead of failing.
        defaults.setValue(QLatin1StringView(LinkedInProgress::settingsKey), QVariantMap { { u"a"_s, 1 } });
        LinkedInProgress progress(defaults);
        QVERIFY(progress.sent().isEmpty());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace tst_contactlists

// Runs on a QCoreApplication, which needs no display but still provides the event loop the waits
// rely on.
QTEST_GUILESS_MAIN(tst_contactlists::TestContactLists)
#include "tst_contactlists.moc"
