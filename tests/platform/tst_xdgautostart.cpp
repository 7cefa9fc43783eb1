// Starting at login through the autostart folder, with real files and the desktop's own tools:
// the entry must pass desktop-file-validate and GLib's launcher must run exactly this binary,
// even from a folder whose name holds every character the Exec quoting cares about. The shipped
// menu entry it is made from passes desktop-file-validate too.

#include "support/DesktopEntry.h"
#include "system/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_xdgautostart {

class TestXdgAutostart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString autostartFolder() const { return m_dir.filePath(u"config/autostart"_s); }

    // A program that notes how it was called, in a folder with spaces, quotes, a dollar, a
    // backslash and a backtick in its name.
    QString writeProgram(const QString &marker) const
    {
        const QString folder = m_dir.filePath(u"a b$c'd\\e\"q`x"_s);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(u"kolvexa"_s);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" > \"" + marker.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    void shouldWriteAnEntryTheDesktopValidatesAndRunsAsIs()
    {
        const QString marker = m_dir.filePath(u"ran"_s);
        const QString program = writeProgram(marker);
        XdgAutostart item(autostartFolder(), program, XdgAutostart::builtInEntry());
        QCOMPARE(item.status(), LoginItem::Status::NotRegistered);

        QCOMPARE(item.setRegistered(true), std::nullopt);

        QCOMPARE(item.status(), LoginItem::Status::Enabled);
        const auto parsed = DesktopEntry::parse(item.entry());
        QVERIFY(parsed);
        QCOMPARE(parsed->name, u"Kolvexa"_s);
        if (QStandardPaths::findExecutable(u"desktop-file-validate"_s).isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        QProcess validate;
        validate.start(u"desktop-file-validate"_s, { item.path() });
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        if (QStandardPaths::findExecutable(u"gio"_s).isEmpty())
            QSKIP("gio is not installed (libglib2.0-bin)");
        QProcess launch;
        launch.start(u"gio"_s, { u"launch"_s, item.path() });
        QVERIFY(launch.waitForFinished());
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        const auto ran = [&] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The program itself, with no argument added.
        QTRY_COMPARE(ran(), program + u"\n0\n"_s);
    }

    void shouldShipAnEntryTheDesktopValidatesWithTheQuickAddAction()
    {
        // The applications menu's entry as installed; its one action opens the quick-add panel.
        const QByteArray shipped = XdgAutostart::builtInEntry();
        QVERIFY(shipped.contains("\nActions=quick-add;\n"));
        const QByteArray action = shipped.mid(shipped.indexOf("\n[Desktop Action quick-add]\n"));
        QVERIFY(action.contains("\nExec=kolvexa --quick-add\n"));
        if (QStandardPaths::findExecutable(u"desktop-file-validate"_s).isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        QVERIFY(QDir().mkpath(m_dir.filePath(u"applications"_s)));
        QFile entry(m_dir.filePath(u"applications/com.zelmo.kolvexa.desktop"_s));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(shipped);
        entry.close();

        QProcess validate;
        validate.start(u"desktop-file-validate"_s, { entry.fileName() });
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }

    void shouldRemoveTheEntryWhenSwitchedOff()
    {
        XdgAutostart item(autostartFolder(), u"/usr/bin/kolvexa"_s, XdgAutostart::builtInEntry());
        QCOMPARE(item.setRegistered(true), std::nullopt);

        QCOMPARE(item.setRegistered(false), std::nullopt);

        QVERIFY(!QFile::exists(item.path()));
        QCOMPARE(item.status(), LoginItem::Status::NotRegistered);
        // Nothing there to remove is no failure.
        QCOMPARE(item.setRegistered(false), std::nullopt);
    }

    void shouldReadAnEntrySwitchedOffElsewhereAsOff_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("as written") << QByteArray() << true;
        QTest::newRow("hidden") << QByteArray("Hidden=true\n") << false;
        QTest::newRow("switched off in GNOME") << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("switched on in GNOME") << QByteArray("X-GNOME-Autostart-enabled=true\n") << true;
    }
    void shouldReadAnEntrySwitchedOffElsewhereAsOff()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, enabled);
        XdgAutostart item(autostartFolder(), u"/usr/bin/kolvexa"_s, XdgAutostart::builtInEntry());
        QCOMPARE(item.setRegistered(true), std::nullopt);
        QFile file(item.path());
        QVERIFY(file.open(QIODevice::Append));
        file.write(line);
        file.close();

        QCOMPARE(item.status(), enabled ? LoginItem::Status::Enabled : LoginItem::Status::NotRegistered);
    }

    void shouldFailWhenTheFolderCannotBeWritten()
    {
        // A file where the folder should be: no rights of the user make that writable.
        const QString blocked = m_dir.filePath(u"blocked"_s);
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        XdgAutostart item(blocked, u"/usr/bin/kolvexa"_s, XdgAutostart::builtInEntry());

        QVERIFY(item.setRegistered(true).has_value());

        QCOMPARE(item.status(), LoginItem::Status::NotRegistered);
    }
};

} // namespace tst_xdgautostart

QTEST_GUILESS_MAIN(tst_xdgautostart::TestXdgAutostart)
#include "tst_xdgautostart.moc"
