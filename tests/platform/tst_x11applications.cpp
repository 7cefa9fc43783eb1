#include "DesktopTools.h"
#include "SimulatedClock.h"
#include "XServer.h"
#include "settings/SettingsBlockedAppsModel.h"
#include "state/AppState.h"
#include "system/DesktopEntryIndex.h"
#include "x11/IdleAlarms.h"
#include "x11/X11WindowSystem.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QRasterWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace tst_x11applications {

using namespace DesktopTools;

namespace {

QStringList fieldOf(const QVariantList &apps, const QString &field)
{
    QStringList values;
    for (const QVariant &app : apps)
        values.append(app.toMap().value(field).toString());
    return values;
}
QStringList idsOf(const QVariantList &apps)
{
    return fieldOf(apps, u"id"_s);
}
QStringList namesOf(const QVariantList &apps)
{
    return fieldOf(apps, u"name"_s);
}

// The applications that a spy on frontmostChanged heard, for a failure's message.
QByteArray told(const QSignalSpy &changes)
{
    QStringList ids;
    for (const QList<QVariant> &change : changes)
        ids.append(u"\"%1\""_s.arg(change.at(0).toString()));
    return ids.join(u", "_s).toUtf8();
}

// Names a window as the active one on the root, as the window manager does.
void setActiveWindow(xcb_window_t window)
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray name("_NET_ACTIVE_WINDOW");
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, quint16(name.size()), name.constData()), nullptr);
    QVERIFY(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &window);
    free(atom);
    // A round trip: the server has taken the change, and sent its notice, before we go on.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

// Which application is in front, hiding applications, the idle time and what the blocked-apps
// section offers, against openbox and xterms whose identities come from desktop entries in the
// test's own data folder.
class TestX11Applications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString data = m_folder.filePath(u"data"_s);
        QDir().mkpath(data + u"/applications"_s);
        QDir().mkpath(m_folder.filePath(u"system"_s));
        // Only the entries written here: the machine's own ones must not match an xterm.
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_DATA_DIRS", m_folder.filePath(u"system"_s).toUtf8());

        // A copy of xterm under another name, known to an entry only by its program.
        m_ownTerminal = m_folder.filePath(u"kolvexa-term"_s);
        QVERIFY(QFile::copy(u"/usr/bin/xterm"_s, m_ownTerminal));
        QFile::setPermissions(m_ownTerminal, QFile::ReadOwner | QFile::ExeOwner);

        const auto entry = [&](const QString &id, const QByteArray &lines) {
            writeFile(data + u"/applications/"_s + id + u".desktop"_s,
                "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\n" + lines);
        };
        entry(u"org.example.Editor"_s, "StartupWMClass=KolvexaEditor\nExec=kolvexa-no-such-editor %F\n");
        entry(u"notes"_s, "Exec=kolvexa-no-such-notes\n");
        entry(u"org.example.Mail"_s, "Exec=kolvexa-no-such-mail\n");
        entry(u"org.example.Term"_s, "Exec=" + m_ownTerminal.toUtf8() + " -e top\n");
        entry(u"org.example.Blocked"_s, "StartupWMClass=KolvexaBlocked\n");
        entry(u"org.example.Other"_s, "StartupWMClass=KolvexaOther\n");
        const auto named = [&](const QString &id, const QByteArray &name, const QByteArray &windowClass) {
            writeFile(data + u"/applications/"_s + id + u".desktop"_s,
                "[Desktop Entry]\nType=Application\nName=" + name + "\nStartupWMClass=" + windowClass + "\n");
        };
        named(u"org.example.Zeta"_s, "Zeta", "KolvexaZeta");
        named(u"org.example.lower"_s, "alpha", "KolvexaLower");
        named(u"code"_s, "Visual Studio Code", "KolvexaCode");
        named(u"com.zelmo.kolvexa"_s, "Kolvexa", "KolvexaSelf");
        writeFile(data + u"/applications/org.example.Hidden.desktop"_s,
            "[Desktop Entry]\nType=Application\nName=Hidden\nNoDisplay=true\n");

        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());

        m_directory = std::make_unique<DesktopEntryIndex>();
        QTRY_VERIFY(m_directory->isReady());
        m_system = std::make_unique<X11WindowSystem>(
            *m_directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
        QCOMPARE(m_system->applicationControl(), WindowSystem::Control::Available);

        m_other = std::make_unique<Terminal>(QStringList { u"-class"_s, u"KolvexaOther"_s });
        QVERIFY(m_other->waitForWindow(u"KolvexaOther"_s) != 0);
        activate(m_other->window());
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
    }

    void shouldReportEachActivatedApplicationOnce_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("gtkApplicationId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("class claimed by an entry")
            << u"xterm"_s << u"KolvexaEditor"_s << QByteArray() << u"org.example.Editor"_s;
        QTest::newRow("entry named like the class") << u"xterm"_s << u"Notes"_s << QByteArray() << u"notes"_s;
        QTest::newRow("application id on the window")
            << u"xterm"_s << u"KolvexaMailLike"_s << QByteArray("org.example.Mail") << u"org.example.Mail"_s;
        QTest::newRow("application id without an entry falls back")
            << u"xterm"_s << u"KolvexaEditor"_s << QByteArray("org.example.Missing") << u"org.example.Editor"_s;
        QTest::newRow("executable of an entry")
            << u"own"_s << u"KolvexaByProgram"_s << QByteArray() << u"org.example.Term"_s;
        QTest::newRow("unknown class") << u"xterm"_s << u"KolvexaNobody"_s << QByteArray() << QString();
    }

    void shouldReportEachActivatedApplicationOnce()
    {
        QFETCH(QString, program);
        QFETCH(QString, className);
        QFETCH(QByteArray, gtkApplicationId);
        QFETCH(QString, expected);

        // Given a window of the application that is not in front. It is brought to the front once
        // and the window from before again, each until we see it: the window manager may give a
        // new window the focus, and on a busy machine we would otherwise hear of that only after
        // the spy below has started.
        QStringList arguments { u"-class"_s, className };
        if (program == u"own"_s)
            arguments << u"-e"_s << u"sleep"_s << u"600"_s;
        Terminal terminal(arguments, program == u"own"_s ? m_ownTerminal : program);
        const quint32 window = terminal.waitForWindow(className);
        QVERIFY(window != 0);
        if (!gtkApplicationId.isEmpty())
            run(u"xprop"_s,
                { u"-id"_s, QString::number(window), u"-f"_s, u"_GTK_APPLICATION_ID"_s, u"8u"_s, u"-set"_s,
                    u"_GTK_APPLICATION_ID"_s, QString::fromLatin1(gtkApplicationId) });
        activate(window);
        QTRY_COMPARE(m_system->frontmostAppId(), expected);
        activate(m_other->window());
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
        QSignalSpy changes(m_system.get(), &WindowSystem::frontmostChanged);

        // When it is activated, and then the window from before.
        activate(window);
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), expected);
        QCOMPARE(m_system->frontmostAppId(), expected);
        activate(m_other->window());

        // Then each activation told one change.
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
        QVERIFY2(changes.count() == 2, told(changes).constData());
    }

    void shouldKeepFrontmostWhileOurOverlayHasFocusAndCountOurWindowAsUs()
    {
        QSignalSpy changes(m_system.get(), &WindowSystem::frontmostChanged);

        // Given our overlay with the keyboard focus.
        QRasterWindow overlay;
        m_system->makeOverlay(&overlay, QGuiApplication::primaryScreen());
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay, windowSystemWaitMs));
        m_system->activate(&overlay, 0);
        QTRY_COMPARE(activeWindow(), quint32(overlay.winId()));

        // Then the application in front stays what it was.
        overlay.close();
        QTRY_COMPARE(activeWindow(), m_other->window());

        // When one of our ordinary windows comes to the front, it is us.
        QRasterWindow dayWindow;
        dayWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dayWindow, windowSystemWaitMs));
        activate(quint32(dayWindow.winId()));
        QTRY_COMPARE(m_system->frontmostAppId(), u"com.zelmo.kolvexa"_s);
        QVERIFY2(changes.count() == 1, told(changes).constData());

        dayWindow.close();
        activate(m_other->window());
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
    }

    void shouldKeepFrontmostWhileTheWindowManagerStillNamesAClosedWindowOfOurs()
    {
        // Given the other application in front and a window of ours that is closed already.
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
        QRasterWindow closed;
        closed.create();
        const auto gone = xcb_window_t(closed.winId());
        closed.destroy();
        QSignalSpy changes(m_system.get(), &WindowSystem::frontmostChanged);

        // When the window manager still names it, as it does until it has moved the focus on.
        setActiveWindow(gone);
        // The notice comes before the answer to a round trip on the program's own connection: it
        // is handled on its own, not in one batch with the next change.
        m_system->roundTrip();
        setActiveWindow(m_other->window());

        // Then the application in front stays what it was.
        QVERIFY2(changes.isEmpty(), told(changes).constData());
        QCOMPARE(m_system->frontmostAppId(), u"org.example.Other"_s);
    }

    void shouldIconifyOnlyTheBlockedApplicationsWindows()
    {
        // Given two windows of a blocked application, one of which has just been killed.
        Terminal first({ u"-class"_s, u"KolvexaBlocked"_s });
        Terminal second({ u"-class"_s, u"KolvexaBlocked"_s, u"-title"_s, u"second"_s });
        Terminal killed({ u"-class"_s, u"KolvexaBlocked"_s, u"-title"_s, u"killed"_s });
        QVERIFY(first.waitForWindow(u"KolvexaBlocked"_s) != 0);
        QVERIFY(second.waitForWindow(u"KolvexaBlocked"_s) != 0);
        QVERIFY(killed.waitForWindow(u"KolvexaBlocked"_s) != 0);
        QVERIFY(m_system->runningAppIds().contains(u"org.example.Blocked"_s));
        killed.kill();

        // When the blocked application is hidden.
        m_system->hideApplications({ u"org.example.Blocked"_s });

        // Then its live windows are iconic and the other application's stays normal.
        QTRY_VERIFY(windowProperty(first.window(), u"WM_STATE"_s).contains(u"Iconic"_s));
        QTRY_VERIFY(windowProperty(second.window(), u"WM_STATE"_s).contains(u"Iconic"_s));
        QVERIFY(windowProperty(m_other->window(), u"WM_STATE"_s).contains(u"Normal"_s));
    }

    void shouldCountIdleTimeFromTheLastInput()
    {
        // Given a desktop that has had no input for a second.
        QTRY_VERIFY_WITH_TIMEOUT(m_system->idleSeconds() >= 1.0, 10000);

        // When the pointer moves.
        run(u"xdotool"_s, { u"mousemove"_s, u"1500"_s, u"500"_s });

        // Then the idle time starts again, and the pointer is where it was moved.
        QVERIFY(m_system->idleSeconds() < 1.0);
        const PointerState pointer = m_system->pointer();
        QCOMPARE(pointer.position, QPoint(1500, 500));
        QCOMPARE(pointer.buttons, Qt::NoButton);
        QVERIFY(pointer.screen);
    }

    void shouldFollowIdleThresholdsByTheServersAlarms()
    {
        // Given the server's idle counter found, the desktop just used, and two seconds watched.
        XcbConnection connection;
        IdleAlarms alarms(connection);
        QVERIFY(alarms.isAvailable());
        run(u"xdotool"_s, { u"mousemove"_s, u"1400"_s, u"400"_s });
        QVERIFY(!alarms.idleFor(2.0));

        // When it is left alone, the server's alarm tells when they have passed; a threshold
        // first asked about once it has passed holds at once, a longer one does not.
        QTRY_VERIFY_WITH_TIMEOUT(alarms.idleFor(2.0), 10000);
        QVERIFY(m_system->idleSeconds() >= 2.0);
        QVERIFY(alarms.idleFor(0.5));
        QVERIFY(!alarms.idleFor(600));

        // When input comes, the next alarm tells of it, and the stretch after it is told anew.
        run(u"xdotool"_s, { u"mousemove"_s, u"1500"_s, u"500"_s });
        QTRY_VERIFY_WITH_TIMEOUT(!alarms.idleFor(2.0), 10000);
        QVERIFY(m_system->idleSeconds() < 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(alarms.idleFor(2.0), 10000);
        QVERIFY(alarms.idleFor(0.5));
        // The window system answers from alarms of its own the same way.
        QVERIFY(m_system->idleFor(0.5));
    }

    void shouldOfferRunningAndInstalledApplicationsByNameWithoutOursOrListedOnes()
    {
        // Given running applications, one of them listed under another of its identifiers, one
        // listed as it is, and one that names itself as us.
        Terminal zeta({ u"-class"_s, u"KolvexaZeta"_s });
        Terminal lower({ u"-class"_s, u"KolvexaLower"_s });
        Terminal code({ u"-class"_s, u"KolvexaCode"_s });
        Terminal blocked({ u"-class"_s, u"KolvexaBlocked"_s });
        Terminal ours({ u"-class"_s, u"KolvexaSelf"_s }); // our entry claims its class
        for (auto [terminal, windowClass] : { std::pair { &zeta, u"KolvexaZeta"_s }, { &lower, u"KolvexaLower"_s },
                 { &code, u"KolvexaCode"_s }, { &blocked, u"KolvexaBlocked"_s }, { &ours, u"KolvexaSelf"_s } })
            QVERIFY(terminal->waitForWindow(windowClass) != 0);
        QVERIFY(m_system->runningAppIds().contains(u"com.zelmo.kolvexa"_s));
        QVERIFY(m_system->runningAppIds().contains(u"code"_s));
        SimulatedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone("Europe/Berlin")));
        AppState state(nullptr, clock, Calendar(QTimeZone("Europe/Berlin")), {}, CoreTexts::germanDefault, UiTexts {});
        DaySettings settings = state.settings();
        settings.blockedBundleIDs = { u"com.microsoft.VSCode"_s, u"org.example.Blocked"_s };
        state.setSettings(settings);
        SettingsBlockedAppsModel model;
        model.setWindowSystem(m_system.get());
        model.setApplications(m_directory.get());
        model.setState(&state);

        // When the section is shown.
        model.classBegin();
        model.componentComplete();

        // Then the running ones are offered in code-point order of their names, capitals first.
        QCOMPARE(idsOf(model.running()),
            (QStringList { u"org.example.Zeta"_s, u"org.example.lower"_s, u"org.example.Other"_s }));
        // And the chooser offers every shown entry the same way.
        const QStringList installed = idsOf(model.installed());
        QVERIFY(installed.contains(u"org.example.Editor"_s));
        for (const QString &absent :
            { u"com.zelmo.kolvexa"_s, u"code"_s, u"org.example.Blocked"_s, u"org.example.Hidden"_s })
            QVERIFY2(!installed.contains(absent), qPrintable(absent));
        QStringList names = namesOf(model.installed());
        QStringList sorted = names;
        std::stable_sort(
            sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
        QCOMPARE(names, sorted);

        // When ours, an aliased duplicate and a running one are added.
        model.add(u"com.zelmo.kolvexa"_s);
        model.add(u"code"_s);
        model.add(u"org.example.Zeta"_s);
        QCoreApplication::processEvents();
        model.look();

        // Then only the running one is listed, and it is offered no more.
        QCOMPARE(state.settings().blockedBundleIDs,
            (QStringList { u"com.microsoft.VSCode"_s, u"org.example.Blocked"_s, u"org.example.Zeta"_s }));
        QCOMPARE(idsOf(model.running()), (QStringList { u"org.example.lower"_s, u"org.example.Other"_s }));
    }

    void cleanupTestCase()
    {
        m_other.reset();
        m_system.reset();
        m_windowManager.reset();
    }

private:
    QTemporaryDir m_folder;
    QString m_ownTerminal;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<DesktopEntryIndex> m_directory;
    std::unique_ptr<X11WindowSystem> m_system;
    std::unique_ptr<Terminal> m_other;
};

} // namespace tst_x11applications

KOLVEXA_X11_TEST_MAIN(tst_x11applications::TestX11Applications)

#include "tst_x11applications.moc"
