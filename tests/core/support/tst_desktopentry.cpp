/*
 * Feeds small desktop entry texts to the parser and checks which fields come out, which texts are
 * refused, and how the display name follows the locale. The Exec key is covered in both
 * directions, by taking the program out of a command line and by quoting a program path for a new
 * one. A last table checks which stored application identifiers stand for which desktop
 * identifiers. The cases share no state, so they can run in any order.
 */
#include "support/AppIdAliases.h"
#include "support/DesktopEntry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_desktopentry {

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldReadTheEntryGroupOnly()
    {
        // The action group at the end repeats Name, Exec and Icon with other values, so a parser
        // that reads past the entry group would return "New" or "other". Name[de] must not replace
        // the plain name either.
        const auto entry = DesktopEntry::parse(
            "# comment\n[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=editor\n"
            "StartupWMClass=Code\nExec=\"/opt/My Editor/bin/editor\" --new-window %F\n"
            "[Desktop Action new]\nName=New\nExec=other\nIcon=other\n");
        QVERIFY(entry);
        QCOMPARE(entry->name, u"Editor"_s);
        QCOMPARE(entry->icon, u"editor"_s);
        QCOMPARE(entry->startupWMClass, u"Code"_s);
        // The quotes are gone, the space inside them is kept, and the arguments after the closing
        // quote are cut off.
        QCOMPARE(entry->program, u"/opt/My Editor/bin/editor"_s);
    }

    void shouldSkipWhatIsNoApplication_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("link") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\n");
        QTest::newRow("no entry group") << QByteArray("[Other]\nType=Application\n");
        // Apart from its 307200 byte name this is a proper application entry, so its size alone
        // must cause the refusal.
        QTest::newRow("oversized") << QByteArray("[Desktop Entry]\nType=Application\nName=")
                + QByteArray(300 * 1024, 'x');
    }

    void shouldSkipWhatIsNoApplication()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!DesktopEntry::parse(text));
    }

    void shouldNameInTheMostSpecificLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("region") << u"de_AT"_s << u"Bearbeiter (AT)"_s;
        QTest::newRow("language of a region without its own") << u"de_CH"_s << u"Bearbeiter"_s;
        // The text has no key for de_DE, with or without the modifier, so the lookup has to go on
        // to plain "de".
        QTest::newRow("language with a modifier") << u"de_DE@euro"_s << u"Bearbeiter"_s;
        QTest::newRow("no translation") << u"fr"_s << u"Editor"_s;
    }

    void shouldNameInTheMostSpecificLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        const auto entry = DesktopEntry::parse(
            "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nName[de_AT]=Bearbeiter (AT)\n");
        QVERIFY(entry);
        QCOMPARE(entry->displayName(locale), name);
    }

    void shouldTakeTheProgramOfAnExecLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << u"code --new-window %F"_s << u"code"_s;
        QTest::newRow("quoted with an escape") << u"\"/opt/a \\\"b\\\"/run\" %u"_s << u"/opt/a \"b\"/run"_s;
        // A quote that never closes gives no program at all, not the part read so far. QString
        // compares null and empty as equal, so either passes here.
        QTest::newRow("unterminated quote") << u"\"/opt/a"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void shouldTakeTheProgramOfAnExecLine()
    {
        QFETCH(QString, exec);
        QFETCH(QString, program);
        QCOMPARE(DesktopEntry::programOf(exec), program);
    }

    // Quoted for the Exec key: inside double quotes `"`, backtick, `$` and `\` get a backslash,
    // then the value's own escaping doubles every backslash, and `%` is doubled.
    void shouldQuoteAProgramForTheExecKey_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/kolvexa"_s << u"\"/usr/bin/kolvexa\""_s;
        QTest::newRow("space and single quote") << u"/opt/a b/c'd"_s << u"\"/opt/a b/c'd\""_s;
        // Two steps in this order: /a"b becomes /a\"b by quoting, then /a\\"b by the value's own
        // escaping.
        QTest::newRow("double quote") << u"/a\"b"_s << u"\"/a\\\\\"b\""_s;
        QTest::newRow("dollar and backtick") << u"/a$b`c"_s << u"\"/a\\\\$b\\\\`c\""_s;
        // One backslash becomes two by quoting and four by the value's own escaping.
        QTest::newRow("backslash") << u"/a\\b"_s << u"\"/a\\\\\\\\b\""_s;
        // A single % would start a field code, so "%f" inside a path would be replaced by a file
        // name at launch.
        QTest::newRow("percent") << u"/a%fb"_s << u"\"/a%%fb\""_s;
    }
    void shouldQuoteAProgramForTheExecKey()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(DesktopEntry::quotedExec(program), exec);
    }

    void shouldMatchStoredIdentifiersToTheirLinuxCounterparts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same identifier") << u"org.gnome.Terminal"_s << u"org.gnome.Terminal"_s << true;
        QTest::newRow("editor by its Linux entry") << u"com.microsoft.VSCode"_s << u"code"_s << true;
        QTest::newRow("terminal of another desktop") << u"com.apple.Terminal"_s << u"org.kde.konsole"_s << true;
        // The stored identifier comes first and the desktop's second; swapping the arguments of a
        // matching pair gives no match.
        QTest::newRow("not the other way round") << u"code"_s << u"com.microsoft.VSCode"_s << false;
        QTest::newRow("case counts") << u"com.microsoft.vscode"_s << u"code"_s << false;
        // Two empty strings are equal, yet they must not match, so a plain comparison of both
        // sides is not enough.
        QTest::newRow("nothing matches empty") << QString() << QString() << false;
    }

    void shouldMatchStoredIdentifiersToTheirLinuxCounterparts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, desktop);
        QFETCH(bool, matches);
        QCOMPARE(AppIdAliases::matches(stored, desktop), matches);
    }
};

} // namespace tst_desktopentry

QTEST_APPLESS_MAIN(tst_desktopentry::TestDesktopEntry)

#include "tst_desktopentry.moc"
