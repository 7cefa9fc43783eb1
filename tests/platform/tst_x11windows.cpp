#include "ClientWindows.h"
#include "DesktopTools.h"
#include "XServer.h"
#include "system/DesktopEntryIndex.h"
#include "x11/X11WindowSystem.h"
#include "x11/XcbXkb.h"

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace tst_x11windows {

// Qt's default of 5 s for a window to be shown is too short on a small machine while the
// whole-program tests draw beside this one.
constexpr int exposeTimeoutMs = 30'000;

using namespace DesktopTools;

namespace {

// An overlay window that counts the Escape presses it gets.
class OverlayWindow : public QRasterWindow
{
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// A window of ours that keeps the text typed into it.
class TypingWindow : public QRasterWindow
{
public:
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

// The keyboard-state events that reach Qt's connection: the parts of the state each one changed.
class StateEventsHeard : public QAbstractNativeEventFilter
{
public:
    StateEventsHeard()
    {
        xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
        m_firstEvent = xkb && xkb->present ? xkb->first_event : 0;
        qGuiApp->installNativeEventFilter(this);
    }
    ~StateEventsHeard() override { qGuiApp->removeNativeEventFilter(this); }
    StateEventsHeard(const StateEventsHeard &) = delete;
    StateEventsHeard &operator=(const StateEventsHeard &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType == "xcb_generic_event_t" && m_firstEvent != 0 && (event->response_type & 0x7f) == m_firstEvent
            && event->pad0 == XCB_XKB_STATE_NOTIFY)
            changes.append(static_cast<const xcb_xkb_state_notify_event_t *>(message)->changed);
        return false;
    }
    // Whether every change heard so far touched a lock.
    bool onlyLocks() const
    {
        return std::all_of(changes.cbegin(), changes.cend(),
            [](quint16 changed) { return (changed & XCB_XKB_STATE_PART_MODIFIER_LOCK) != 0; });
    }

    QList<quint16> changes;

private:
    quint8 m_firstEvent = 0;
};

// The shown windows that no window manager frames: the window managers' menus among them.
int shownMenus()
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return 0;
    int shown = 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            ++shown;
        std::free(attributes);
    }
    std::free(tree);
    return shown;
}

// The bounding box of a window's cut, in its own coordinates; empty for a window that is whole.
QRect shapeOf(quint32 window)
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_shape_query_extents_reply_t *extents
        = xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr);
    QRect box;
    if (extents && extents->bounding_shaped)
        box = QRect(extents->bounding_shape_extents_x, extents->bounding_shape_extents_y,
            extents->bounding_shape_extents_width, extents->bounding_shape_extents_height);
    std::free(extents);
    return box;
}

const QString LeftHalf = u"1280/338x1080/285+0+0"_s;
const QString RightHalf = u"1280/338x1080/285+1280+0"_s;

// Grabs Space (or another key) with the given modifiers on a connection of the test's own.
class KeyHolder
{
public:
    KeyHolder() { m_connection = xcb_connect(nullptr, nullptr); }
    ~KeyHolder() { xcb_disconnect(m_connection); }
    bool grab(quint16 modifiers) { return grabKey(spaceKey(), modifiers); }
    bool grabKey(xcb_keycode_t key, quint16 modifiers)
    {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_generic_error_t *error = xcb_request_check(m_connection,
            xcb_grab_key_checked(
                m_connection, 0, screen->root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    // The first key that carries Space, as the keyboard's mapping is now.
    xcb_keycode_t spaceKey()
    {
        return firstKey([](xcb_keysym_t sym) { return sym == 0x20; });
    }
    // The last key without any symbol: one that a mapping can give Space to.
    xcb_keycode_t spareKey()
    {
        xcb_keycode_t spare = 0;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count; ++i) {
            bool empty = true;
            for (int j = 0; j < mapping->keysyms_per_keycode; ++j)
                empty = empty && syms[i * mapping->keysyms_per_keycode + j] == 0;
            if (empty)
                spare = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(mapping);
        return spare;
    }

private:
    template<typename Match> xcb_keycode_t firstKey(Match match)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count && found == 0; ++i) {
            if (match(syms[i * mapping->keysyms_per_keycode]))
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(mapping);
        return found;
    }

    xcb_connection_t *m_connection;
};

constexpr quint16 Alt = XCB_MOD_MASK_1;
constexpr quint16 CapsLock = XCB_MOD_MASK_LOCK;
constexpr quint16 NumLock = XCB_MOD_MASK_2;
constexpr quint16 CtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// A key's variants as a grab must hold them: plain, with Caps Lock, Num Lock and both.
QList<quint16> variantsOf(quint16 modifiers)
{
    return { modifiers, quint16(modifiers | CapsLock), quint16(modifiers | NumLock),
        quint16(modifiers | CapsLock | NumLock) };
}

} // namespace

// Overlays and panels, usable areas and the hot key, on two monitors side by side.
class TestX11Windows : public QObject
{
    Q_OBJECT

private:
    // The sidebar's panel over `strip`, shown; answers whether it came up on the screen.
    bool showPanel(QRasterWindow &panel, const QRect &strip)
    {
        m_system->makeSidebarPanel(&panel);
        panel.setGeometry(strip);
        panel.show();
        return QTest::qWaitForWindowExposed(&panel, exposeTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        qputenv("XDG_DATA_HOME", m_folder.filePath(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", m_folder.filePath(u"system"_s).toUtf8());
        QDir().mkpath(m_folder.filePath(u"data/applications"_s));
        writeFile(m_folder.filePath(u"data/applications/org.example.Typing.desktop"_s),
            "[Desktop Entry]\nType=Application\nName=Typing\nStartupWMClass=KolvexaTyping\n");
        setMonitors({ LeftHalf, RightHalf });
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        m_directory = std::make_unique<DesktopEntryIndex>();
        QTRY_VERIFY(m_directory->isReady());
        m_system = makeSystem();
        QCOMPARE(m_system->applicationControl(), WindowSystem::Control::Available);
    }

    void shouldCoverEachMonitorAboveFullScreenAndAboveWindows()
    {
        // Given a full-screen xterm and one kept above others.
        Terminal fullScreen({ u"-fullscreen"_s, u"-class"_s, u"KolvexaFull"_s });
        Terminal above({ u"-class"_s, u"KolvexaAbove"_s });
        QVERIFY(fullScreen.waitForWindow(u"KolvexaFull"_s) != 0);
        QVERIFY(above.waitForWindow(u"KolvexaAbove"_s) != 0);
        run(u"wmctrl"_s, { u"-i"_s, u"-r"_s, hexId(above.window()), u"-b"_s, u"add,above"_s });
        activate(fullScreen.window());
        QTRY_COMPARE(activeWindow(), fullScreen.window());

        // When an overlay is shown on every screen.
        const auto overlays = showOverlays();
        QTRY_VERIFY(activeWindow() != fullScreen.window());

        // Then each covers its monitor exactly, stacks above both xterms and shows on all desktops.
        const auto stacksAbove = [&](quint32 window) {
            const QList<quint32> stacking = windowList(rootProperty(u"_NET_CLIENT_LIST_STACKING"_s));
            return stacking.indexOf(window) > stacking.indexOf(fullScreen.window())
                && stacking.indexOf(window) > stacking.indexOf(above.window());
        };
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (qsizetype i = 0; i < qsizetype(overlays.size()); ++i) {
            const auto id = quint32(overlays.at(i)->winId());
            QTRY_COMPARE(rootGeometry(id), screens.at(i)->geometry());
            QTRY_VERIFY(stacksAbove(id));
            QVERIFY(windowProperty(id, u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s));
            const QString states = windowProperty(id, u"_NET_WM_STATE"_s);
            QVERIFY2(states.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s) && states.contains(u"_NET_WM_STATE_ABOVE"_s),
                qPrintable(states));
        }
        QCOMPARE(QSet<QRect>({ rootGeometry(quint32(overlays.at(0)->winId())),
                     rootGeometry(quint32(overlays.at(1)->winId())) }),
            QSet<QRect>({ QRect(0, 0, 1280, 1080), QRect(1280, 0, 1280, 1080) }));
    }

    void shouldFollowMonitorsThatComeAndGo()
    {
        QSignalSpy removed(qApp, &QGuiApplication::screenRemoved);
        QSignalSpy added(qApp, &QGuiApplication::screenAdded);

        // When the right monitor goes away, overlays cover the one left.
        setMonitors({ LeftHalf });
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        QVERIFY(!removed.isEmpty());
        {
            const auto overlays = showOverlays();
            QCOMPARE(overlays.size(), 1);
            QTRY_COMPARE(rootGeometry(quint32(overlays.at(0)->winId())), QRect(0, 0, 1280, 1080));
        }

        // And when it comes back, there are two again.
        setMonitors({ LeftHalf, RightHalf });
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(!added.isEmpty());
        const auto overlays = showOverlays();
        QCOMPARE(overlays.size(), 2);
    }

    void shouldLeaveOutOtherClientsStruts()
    {
        // Given an xterm that reserves 40 pixels at the top of the left monitor.
        Terminal panel({ u"-class"_s, u"KolvexaPanel"_s });
        QVERIFY(panel.waitForWindow(u"KolvexaPanel"_s) != 0);
        run(u"xprop"_s,
            { u"-id"_s, QString::number(panel.window()), u"-f"_s, u"_NET_WM_STRUT_PARTIAL"_s, u"32c"_s, u"-set"_s,
                u"_NET_WM_STRUT_PARTIAL"_s, u"0,0,40,0,0,0,0,0,0,1279,0,0"_s });

        // Then the left monitor's usable area starts below it and the right one is whole.
        QScreen *left = QGuiApplication::screenAt(QPoint(10, 10));
        QScreen *right = QGuiApplication::screenAt(QPoint(2000, 10));
        QVERIFY(left && right && left != right);
        QTRY_COMPARE(m_system->usableArea(left), QRect(0, 40, 1280, 1040));
        QCOMPARE(m_system->usableArea(right), QRect(1280, 0, 1280, 1080));
    }

    void shouldKeepMaximizedWindowsOffTheReservedStrip()
    {
        // Given the sidebar's panel at the outer edge of the right monitor, reserving its strip.
        const QRect strip(2480, 0, 80, 1080);
        QRasterWindow panel;
        QVERIFY(showPanel(panel, strip));
        QSignalSpy areas(m_system.get(), &WindowSystem::usableAreasChanged);
        QVERIFY(m_system->setReservedStrip(&panel, strip));
        const auto id = quint32(panel.winId());
        QTRY_VERIFY(windowProperty(id, u"_NET_WM_WINDOW_TYPE"_s).contains(u"_NET_WM_WINDOW_TYPE_DOCK"_s));
        QTRY_VERIFY(!areas.isEmpty());

        // When an xterm on that monitor is maximized.
        Terminal terminal({ u"-class"_s, u"KolvexaWide"_s, u"-geometry"_s, u"80x24+1500+100"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaWide"_s) != 0);
        run(u"wmctrl"_s,
            { u"-i"_s, u"-r"_s, hexId(terminal.window()), u"-b"_s, u"add,maximized_vert,maximized_horz"_s });

        // Then it ends at the strip, and the panel, which does not count its own strut, stays.
        QTRY_VERIFY(windowProperty(terminal.window(), u"_NET_WM_STATE"_s).contains(u"MAXIMIZED_HORZ"_s));
        QTRY_COMPARE(rootGeometry(terminal.window()).right() + 1, strip.left());
        QVERIFY(rootGeometry(terminal.window()).left() >= 1280);
        QScreen *right = QGuiApplication::screenAt(QPoint(2000, 10));
        QCOMPARE(m_system->usableArea(right), QRect(1280, 0, 1280, 1080));
        QTRY_COMPARE(rootGeometry(id), strip);

        // A strip between the monitors gets no strut, and an empty one ends the reservation.
        QVERIFY(!m_system->setReservedStrip(&panel, QRect(1200, 0, 80, 1080)));
        QTRY_VERIFY(!windowProperty(id, u"_NET_WM_STRUT_PARTIAL"_s).contains(u"="_s));
        QVERIFY(!m_system->setReservedStrip(&panel, {}));
        QTRY_VERIFY(windowProperty(id, u"_NET_WM_WINDOW_TYPE"_s).contains(u"_NET_WM_WINDOW_TYPE_NORMAL"_s));
    }

    // Also run at a scale of 2, where Qt keeps the right monitor's top-left at 1280 and scales
    // from there.
    void shouldReserveOnTheSecondMonitorAtAnyScale()
    {
        // Given the sidebar's panel at the outer edge of the right monitor, reserving its strip.
        QScreen *right = nullptr;
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->geometry().x() == 1280)
                right = screen;
        }
        QVERIFY(right);
        const qreal ratio = right->devicePixelRatio();
        const QRect monitor = right->geometry();
        const QRect strip(monitor.right() + 1 - 80, monitor.top(), 80, monitor.height());
        const int nativeWidth = qRound(80 * ratio);
        const QRect native(2560 - nativeWidth, 0, nativeWidth, 1080);
        QRasterWindow panel;
        QVERIFY(showPanel(panel, strip));
        QVERIFY(m_system->setReservedStrip(&panel, strip));
        const auto id = quint32(panel.winId());

        // Then its strut lies inside the root and the work area ends where the strip begins.
        QTRY_VERIFY(windowProperty(id, u"_NET_WM_STRUT_PARTIAL"_s).contains(u"="_s));
        const QStringList strut = windowProperty(id, u"_NET_WM_STRUT_PARTIAL"_s).section(u'=', 1).split(u',');
        QCOMPARE(strut.size(), 12);
        QCOMPARE(strut[1].trimmed().toInt(), nativeWidth);
        QCOMPARE(strut[6].trimmed().toInt(), 0);
        QCOMPARE(strut[7].trimmed().toInt(), 1079);
        QTRY_COMPARE(
            rootProperty(u"_NET_WORKAREA"_s).section(u'=', 1).split(u',').value(2).trimmed().toInt(), native.left());
        QTRY_COMPARE(rootGeometry(id), native);
        QCOMPARE(m_system->usableArea(right), monitor);

        // And a window maximised on that monitor ends at the strip.
        Terminal terminal({ u"-class"_s, u"KolvexaScaled"_s, u"-geometry"_s, u"80x24+1500+100"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaScaled"_s) != 0);
        run(u"wmctrl"_s,
            { u"-i"_s, u"-r"_s, hexId(terminal.window()), u"-b"_s, u"add,maximized_vert,maximized_horz"_s });
        QTRY_VERIFY(windowProperty(terminal.window(), u"_NET_WM_STATE"_s).contains(u"MAXIMIZED_HORZ"_s));
        QTRY_COMPARE(rootGeometry(terminal.window()).right() + 1, native.left());

        // The pointer over the strip is inside it in Qt's coordinates, on the right screen.
        run(u"xdotool"_s, { u"mousemove"_s, QString::number(native.left() + 4), u"500"_s });
        QTRY_VERIFY(strip.contains(m_system->pointer().position));
        QCOMPARE(m_system->pointer().screen, right);
        QVERIFY(!m_system->setReservedStrip(&panel, {}));
    }

    void shouldStackBesideAnotherDockAtTheSameEdge()
    {
        // Given an xterm that reserves 40 pixels at the left of the left monitor.
        Terminal dock({ u"-class"_s, u"KolvexaLeftDock"_s });
        QVERIFY(dock.waitForWindow(u"KolvexaLeftDock"_s) != 0);
        run(u"xprop"_s,
            { u"-id"_s, QString::number(dock.window()), u"-f"_s, u"_NET_WM_STRUT_PARTIAL"_s, u"32c"_s, u"-set"_s,
                u"_NET_WM_STRUT_PARTIAL"_s, u"40,0,0,0,0,1079,0,0,0,0,0,0"_s });
        QScreen *left = QGuiApplication::screenAt(QPoint(10, 10));
        QVERIFY(left);
        QTRY_COMPARE(m_system->usableArea(left), QRect(40, 0, 1240, 1080));

        // When the sidebar rests at the left edge of what is left.
        const QRect strip(40, 0, 80, 1080);
        QRasterWindow panel;
        QVERIFY(showPanel(panel, strip));
        QVERIFY(m_system->setReservedStrip(&panel, strip));

        // Then it is a dock whose strut reaches past the other one.
        const auto id = quint32(panel.winId());
        QTRY_VERIFY(windowProperty(id, u"_NET_WM_WINDOW_TYPE"_s).contains(u"_NET_WM_WINDOW_TYPE_DOCK"_s));
        QTRY_VERIFY(windowProperty(id, u"_NET_WM_STRUT_PARTIAL"_s).contains(u"= 120, 0, 0, 0, 0, 1079,"_s));
        QVERIFY(!m_system->setReservedStrip(&panel, {}));
    }

    void shouldCountOnlyAPlainFramelessWindowAsNormal_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("normal");
        QTest::newRow("frameless window") << u"plain"_s << true;
        QTest::newRow("overlay") << u"overlay"_s << false;
        QTest::newRow("floating panel") << u"panel"_s << false;
    }

    void shouldCountOnlyAPlainFramelessWindowAsNormal()
    {
        QFETCH(QString, role);
        QFETCH(bool, normal);
        // Qt names a frameless window's type after a desktop's own type first; overlays and
        // panels stay above the others outside the taskbar, and are no windows to move aside.
        QRasterWindow window;
        window.setFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        if (role == u"overlay"_s)
            m_system->makeOverlay(&window, nullptr);
        else if (role == u"panel"_s)
            m_system->makeFloatingPanel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, exposeTimeoutMs));
        const auto id = quint32(window.winId());
        QTRY_VERIFY(windowList(rootProperty(u"_NET_CLIENT_LIST"_s)).contains(id));
        QVERIFY(windowProperty(id, u"_NET_WM_WINDOW_TYPE"_s).startsWith(u"_NET_WM_WINDOW_TYPE(ATOM) = _KDE"_s));
        ClientWindows *clients = m_system->clientWindows();
        QVERIFY(clients);
        const QList<ClientWindow> found = clients->clients({ id });
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().normal, normal);
    }

    void shouldGiveEscapeToTheOverlayUnderThePointerAndFocusBackAfter()
    {
        // Given an xterm with the focus and the pointer on the right monitor.
        Terminal terminal({ u"-class"_s, u"KolvexaFocus"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaFocus"_s) != 0);
        activate(terminal.window());
        QTRY_COMPARE(activeWindow(), terminal.window());
        run(u"xdotool"_s, { u"mousemove"_s, u"1900"_s, u"500"_s });

        // When overlays come up and the one under the pointer has the keyboard.
        {
            const auto overlays = showOverlays();
            QScreen *underPointer = m_system->pointer().screen;
            QVERIFY(underPointer);
            OverlayWindow *key = nullptr;
            for (const auto &overlay : overlays) {
                if (overlay->screen() == underPointer)
                    key = overlay.get();
            }
            QVERIFY(key);
            QTRY_COMPARE(activeWindow(), quint32(key->winId()));
            run(u"xdotool"_s, { u"key"_s, u"Escape"_s });

            // Then it gets the Escape and the other does not.
            QTRY_COMPARE(key->escapes, 1);
            for (const auto &overlay : overlays)
                QCOMPARE(overlay->escapes, overlay.get() == key ? 1 : 0);
        }

        // And the xterm has the focus again once they are gone.
        QTRY_COMPARE(activeWindow(), terminal.window());
    }

    void shouldShowAPanelWithoutFocusUntilItIsActivated()
    {
        // Given an xterm with the focus.
        Terminal terminal({ u"-class"_s, u"KolvexaTyping"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaTyping"_s) != 0);
        activate(terminal.window());
        QTRY_COMPARE(m_system->frontmostAppId(), u"org.example.Typing"_s);
        QSignalSpy frontmost(m_system.get(), &WindowSystem::frontmostChanged);

        // When a floating panel appears, the xterm keeps the focus.
        OverlayWindow panel;
        panel.resize(660, 230);
        m_system->makeFloatingPanel(&panel);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, exposeTimeoutMs));
        QCOMPARE(activeWindow(), terminal.window());
        QVERIFY(windowProperty(quint32(panel.winId()), u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s));

        // And when it is activated for a key press, it has the focus, and the xterm's
        // application is still the one in front.
        m_system->activate(&panel, 0);
        QTRY_COMPARE(activeWindow(), quint32(panel.winId()));
        panel.close();
        QTRY_COMPARE(activeWindow(), terminal.window());
        QCOMPARE(frontmost.count(), 0);
    }

    void shouldHearOnlyLastingKeyboardChangesWhileAnotherApplicationHasTheKeyboard()
    {
        // Given a window of ours and an xterm with the keyboard.
        TypingWindow ours;
        ours.resize(300, 200);
        ours.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ours, exposeTimeoutMs));
        Terminal terminal({ u"-class"_s, u"KolvexaKeys"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaKeys"_s) != 0);
        activate(terminal.window());
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        StateEventsHeard heard;

        // When the user presses Shift there and turns Caps Lock on, only Caps Lock reaches us.
        run(u"xdotool"_s, { u"key"_s, u"shift"_s, u"Caps_Lock"_s });
        QTRY_VERIFY(!heard.changes.isEmpty());
        QVERIFY(heard.onlyLocks());

        // Then our window, given the keyboard, types with Caps Lock on and hears Shift again.
        activate(quint32(ours.winId()));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        run(u"xdotool"_s, { u"key"_s, u"a"_s });
        QTRY_COMPARE(ours.typed, u"A"_s);
        heard.changes.clear();
        run(u"xdotool"_s, { u"key"_s, u"shift"_s });
        QTRY_VERIFY(!heard.changes.isEmpty());
        QVERIFY(!heard.onlyLocks());
        run(u"xdotool"_s, { u"key"_s, u"Caps_Lock"_s });

        // When Shift is still down as the keyboard goes elsewhere, its release is heard, and
        // after it only locks again.
        run(u"xdotool"_s, { u"keydown"_s, u"shift"_s });
        activate(terminal.window());
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        heard.changes.clear();
        run(u"xdotool"_s, { u"keyup"_s, u"shift"_s });
        QTRY_VERIFY(!heard.changes.isEmpty());
        heard.changes.clear();
        run(u"xdotool"_s, { u"key"_s, u"shift"_s, u"Caps_Lock"_s, u"Caps_Lock"_s });
        QTRY_COMPARE(heard.changes.size(), 2);
        QVERIFY(heard.onlyLocks());

        // Then our window types plain letters again.
        activate(quint32(ours.winId()));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        run(u"xdotool"_s, { u"key"_s, u"b"_s });
        QTRY_COMPARE(ours.typed, u"Ab"_s);
    }

    void shouldTakeCtrlAltSpaceWhileAnotherClientHoldsAVariantOfAltSpace_data()
    {
        QTest::addColumn<bool>("windowManagerBindsIt");
        QTest::newRow("openbox's own Alt+Space") << true;
        QTest::newRow("another program holds it with Caps Lock") << false;
    }

    void shouldTakeCtrlAltSpaceWhileAnotherClientHoldsAVariantOfAltSpace()
    {
        QFETCH(bool, windowManagerBindsIt);
        std::unique_ptr<KeyHolder> holder;
        if (windowManagerBindsIt) {
            useStockWindowManager();
        } else {
            useWindowManagerWithoutAltSpace();
            holder = std::make_unique<KeyHolder>();
            QVERIFY(holder->grab(Alt | CapsLock));
        }

        // When the hot key is registered while a variant of Alt+Space is taken.
        auto system = makeSystem();
        QCOMPARE(system->registerHotKey(), QuickAddHotKey::CtrlAltSpace);
        QCOMPARE(system->registerHotKey(), QuickAddHotKey::CtrlAltSpace);

        // Then every variant of Ctrl+Alt+Space is ours, and none of Alt+Space's stays grabbed.
        KeyHolder check;
        for (quint16 modifiers : variantsOf(CtrlAlt))
            QVERIFY(!check.grab(modifiers));
        m_windowManager.reset();
        holder.reset();
        for (quint16 modifiers : variantsOf(Alt))
            QVERIFY(check.grab(modifiers));
    }

    void shouldRegisterNoKeyWhileOtherClientsHoldAVariantOfBoth()
    {
        useStockWindowManager();
        KeyHolder holder;
        QVERIFY(holder.grab(CtrlAlt | NumLock));

        QTest::ignoreMessage(QtCriticalMsg, "hotkey registration failed: install 0, register 10");
        auto system = makeSystem();
        QCOMPARE(system->registerHotKey(), QuickAddHotKey::None);

        // None of the other variants stays grabbed.
        KeyHolder check;
        for (quint16 modifiers : { CtrlAlt, quint16(CtrlAlt | CapsLock), quint16(CtrlAlt | CapsLock | NumLock) })
            QVERIFY(check.grab(modifiers));
    }

    void shouldTryTheOtherKeyOnceWhenAMappingChangeLosesTheKey_data()
    {
        QTest::addColumn<bool>("bothTaken");
        QTest::addColumn<QuickAddHotKey>("holds");
        QTest::newRow("Ctrl+Alt+Space free") << false << QuickAddHotKey::CtrlAltSpace;
        QTest::newRow("both taken") << true << QuickAddHotKey::None;
    }

    void shouldTryTheOtherKeyOnceWhenAMappingChangeLosesTheKey()
    {
        QFETCH(bool, bothTaken);
        QFETCH(QuickAddHotKey, holds);
        useWindowManagerWithoutAltSpace();
        auto system = makeSystem();
        QCOMPARE(system->registerHotKey(), QuickAddHotKey::AltSpace);
        QSignalSpy changed(system.get(), &WindowSystem::hotKeyChanged);
        QSignalSpy pressed(system.get(), &WindowSystem::hotKeyPressed);

        // Another program holds Alt, and maybe Ctrl+Alt, with a key that carries no symbol yet.
        KeyHolder holder;
        const xcb_keycode_t space = holder.spaceKey();
        const xcb_keycode_t spare = holder.spareKey();
        QVERIFY(space != 0 && spare > space);
        QVERIFY(holder.grabKey(spare, Alt));
        if (bothTaken) {
            QVERIFY(holder.grabKey(spare, CtrlAlt));
            QTest::ignoreMessage(QtCriticalMsg, "hotkey registration failed: install 0, register 10");
        }
        const auto restore = qScopeGuard([&] {
            run(u"xmodmap"_s, { u"-e"_s, u"keycode %1 = space"_s.arg(space), u"-e"_s, u"keycode %1 ="_s.arg(spare) });
        });

        // When Space moves to that key: first onto both, then off its own.
        run(u"xmodmap"_s, { u"-e"_s, u"keycode %1 = space"_s.arg(spare), u"-e"_s, u"keycode %1 ="_s.arg(space) });

        // Then the other key is tried once, and what holds is told.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QuickAddHotKey>(), holds);
        if (holds == QuickAddHotKey::CtrlAltSpace) {
            run(u"xdotool"_s, { u"key"_s, u"ctrl+alt+space"_s });
            QTRY_COMPARE(pressed.count(), 1);
        }
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
    }

    void shouldFireOnceForAltSpaceWithAnyLock_data()
    {
        QTest::addColumn<QStringList>("locks");
        QTest::newRow("no lock") << QStringList();
        QTest::newRow("Num Lock") << QStringList { u"Num_Lock"_s };
        QTest::newRow("Caps Lock") << QStringList { u"Caps_Lock"_s };
        QTest::newRow("both") << QStringList { u"Num_Lock"_s, u"Caps_Lock"_s };
    }

    void shouldFireOnceForAltSpaceWithAnyLock()
    {
        QFETCH(QStringList, locks);
        if (!m_hotKeySystem) {
            useWindowManagerWithoutAltSpace();
            m_hotKeySystem = makeSystem();
            QVERIFY(m_hotKeySystem->registerHotKey());
        }
        QSignalSpy pressed(m_hotKeySystem.get(), &WindowSystem::hotKeyPressed);
        for (const QString &lock : locks)
            run(u"xdotool"_s, { u"key"_s, lock });

        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });

        QTRY_COMPARE(pressed.count(), 1);
        QVERIFY(pressed.at(0).at(0).toUInt() != 0);
        for (const QString &lock : locks)
            run(u"xdotool"_s, { u"key"_s, lock });
    }

    void shouldFireOnceWhileTheKeyIsHeld()
    {
        QVERIFY(m_hotKeySystem);
        QSignalSpy pressed(m_hotKeySystem.get(), &WindowSystem::hotKeyPressed);
        // Held down, the key repeats: presses without releases where the server detects
        // repeats, else a release and a press at the same moment.
        run(u"xdotool"_s, { u"keydown"_s, u"alt+space"_s });
        run(u"xdotool"_s, { u"keydown"_s, u"space"_s });
        run(u"xdotool"_s, { u"keydown"_s, u"space"_s });
        run(u"xdotool"_s, { u"keyup"_s, u"space"_s, u"keyup"_s, u"alt"_s });
        // A second, ordinary press comes after everything the held key caused.
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_COMPARE(pressed.count(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(pressed.count(), 2);
    }

    void shouldTakeTheKeyOnceAWindowManagerHasBoundItsOwn()
    {
        // Given the program started before any window manager, as from a .xinitrc.
        m_hotKeySystem.reset();
        m_windowManager.reset();
        run(u"xprop"_s, { u"-root"_s, u"-remove"_s, u"_NET_SUPPORTING_WM_CHECK"_s });
        auto system = makeSystem();
        QSignalSpy changed(system.get(), &WindowSystem::hotKeyChanged);
        QSignalSpy pressed(system.get(), &WindowSystem::hotKeyPressed);
        QCOMPARE(system->registerHotKey(), QuickAddHotKey::None);

        // When openbox starts as shipped, binding Alt+Space to its window menu.
        useStockWindowManager();

        // Then the key comes, and it is the one openbox left free.
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).value<QuickAddHotKey>(), QuickAddHotKey::CtrlAltSpace);
        run(u"xdotool"_s, { u"key"_s, u"ctrl+alt+space"_s });
        QTRY_COMPARE(pressed.count(), 1);
    }

    void shouldTakeTheKeyWhenItComesFree_data()
    {
        QTest::addColumn<bool>("programHeldIt");
        QTest::newRow("another program lets it go") << true;
        QTest::newRow("a mapping takes Space away and gives it back") << false;
    }

    void shouldTakeTheKeyWhenItComesFree()
    {
        QFETCH(bool, programHeldIt);
        m_hotKeySystem.reset();
        useWindowManagerWithoutAltSpace();
        auto holder = std::make_unique<KeyHolder>();
        const xcb_keycode_t space = holder->spaceKey();
        QVERIFY(space != 0);
        const auto restore = qScopeGuard([&] { run(u"xmodmap"_s, { u"-e"_s, u"keycode %1 = space"_s.arg(space) }); });
        QTest::ignoreMessage(QtCriticalMsg, "hotkey registration failed: install 0, register 10");
        std::unique_ptr<X11WindowSystem> system;
        if (programHeldIt) {
            // Given another program that holds both keys as the program starts.
            QVERIFY(holder->grab(Alt));
            QVERIFY(holder->grab(CtrlAlt));
            system = makeSystem();
            QCOMPARE(system->registerHotKey(), QuickAddHotKey::None);
        } else {
            // Given a mapping that takes Space off the keyboard for a moment.
            system = makeSystem();
            QCOMPARE(system->registerHotKey(), QuickAddHotKey::AltSpace);
            QSignalSpy lost(system.get(), &WindowSystem::hotKeyChanged);
            run(u"xmodmap"_s, { u"-e"_s, u"keycode %1 ="_s.arg(space) });
            QTRY_COMPARE(lost.count(), 1);
            QCOMPARE(lost.at(0).at(0).value<QuickAddHotKey>(), QuickAddHotKey::None);
        }
        QSignalSpy changed(system.get(), &WindowSystem::hotKeyChanged);
        QSignalSpy pressed(system.get(), &WindowSystem::hotKeyPressed);

        // When the key comes free: the program lets it go and one of our panels comes up (the
        // sidebar at the start of a session), or Space comes back.
        TypingWindow panel;
        if (programHeldIt) {
            holder.reset();
            panel.resize(80, 200);
            system->makeFloatingPanel(&panel);
            panel.show();
        } else {
            run(u"xmodmap"_s, { u"-e"_s, u"keycode %1 = space"_s.arg(space) });
        }

        // Then Alt+Space is ours again.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QuickAddHotKey>(), QuickAddHotKey::AltSpace);
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_COMPARE(pressed.count(), 1);
    }

    void shouldLeaveTheWindowManagersOwnKeysAlone_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QuickAddHotKey>("takes");
        // Both bind Alt+Space on every frame for the window menu; icewm also binds Ctrl+Alt+Space.
        QTest::newRow("metacity") << u"metacity"_s << QuickAddHotKey::CtrlAltSpace;
        QTest::newRow("icewm") << u"icewm"_s << QuickAddHotKey::None;
    }

    void shouldLeaveTheWindowManagersOwnKeysAlone()
    {
        QFETCH(QString, program);
        QFETCH(QuickAddHotKey, takes);
        m_hotKeySystem.reset();
        useWindowManager(program);
        Terminal terminal({ u"-class"_s, u"KolvexaMenu"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaMenu"_s) != 0);
        activate(terminal.window());
        QTRY_COMPARE(activeWindow(), terminal.window());

        // When the hot key is registered under the window manager as shipped.
        auto system = makeSystem();
        QCOMPARE(system->registerHotKey(), takes);

        // Then Alt+Space still opens the window menu of the window in front.
        const int menus = shownMenus();
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_VERIFY(shownMenus() > menus);
        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_COMPARE(shownMenus(), menus);
    }

    void shouldGiveTheKeyboardToEveryPanelTheHotKeyOpens()
    {
        // Given fluxbox as shipped, an xterm with the keyboard and the hot key.
        m_hotKeySystem.reset();
        useWindowManager(u"fluxbox"_s);
        Terminal terminal({ u"-class"_s, u"KolvexaBehind"_s });
        QVERIFY(terminal.waitForWindow(u"KolvexaBehind"_s) != 0);
        activate(terminal.window());
        QTRY_COMPARE(activeWindow(), terminal.window());
        auto system = makeSystem();
        const QuickAddHotKey key = system->registerHotKey();
        QVERIFY(key != QuickAddHotKey::None);
        const QString keys = key == QuickAddHotKey::AltSpace ? u"alt+space"_s : u"ctrl+alt+space"_s;

        // When the hot key opens a panel, fifty times, as the quick add does: shown, then
        // activated on behalf of the key press.
        for (int i = 0; i < 50; ++i) {
            TypingWindow panel;
            panel.resize(660, 230);
            system->makeFloatingPanel(&panel);
            const auto opened = connect(system.get(), &WindowSystem::hotKeyPressed, &panel, [&](quint32 time) {
                panel.show();
                system->activate(&panel, time);
            });
            run(u"xdotool"_s, { u"key"_s, keys });
            QTRY_VERIFY(panel.isVisible());
            QTRY_VERIFY2(panel.isActive(), qPrintable(u"panel %1 of 50 has no keyboard"_s.arg(i + 1)));

            // Then each time the panel has the keyboard, and keeps it: what is typed lands in it.
            run(u"xdotool"_s, { u"type"_s, u"x"_s });
            QTRY_COMPARE(panel.typed, u"x"_s);
            disconnect(opened);
            panel.close();
            QTRY_COMPARE(activeWindow(), terminal.window());
        }
    }

    void shouldCutATranslucentWindowToItsCardsOnlyWhileNoCompositorRuns()
    {
        // Given a translucent window with a rounded card, and no compositor.
        QVERIFY(!m_system->compositing());
        QRasterWindow window;
        window.resize(240, 140);
        m_system->makeFloatingPanel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, exposeTimeoutMs));
        const QRect card(20, 20, 200, 100);
        QSignalSpy compositing(m_system.get(), &WindowSystem::compositingChanged);

        // When it says which card it shows, it is cut to that card.
        m_system->setVisibleCards(&window, { { card, 16 } });
        QTRY_COMPARE(shapeOf(quint32(window.winId())), card);

        // When a compositor starts, the window is whole again; when it stops, cut again.
        auto compositor = std::make_unique<Program>(u"xcompmgr"_s, QStringList());
        QTRY_COMPARE(compositing.count(), 1);
        QVERIFY(m_system->compositing());
        QTRY_COMPARE(shapeOf(quint32(window.winId())), QRect());
        compositor.reset();
        QTRY_COMPARE(compositing.count(), 2);
        QVERIFY(!m_system->compositing());
        QTRY_COMPARE(shapeOf(quint32(window.winId())), card);
    }

    void cleanupTestCase()
    {
        m_hotKeySystem.reset();
        m_system.reset();
        m_windowManager.reset();
    }

private:
    std::unique_ptr<X11WindowSystem> makeSystem()
    {
        return std::make_unique<X11WindowSystem>(
            *m_directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    }

    std::vector<std::unique_ptr<OverlayWindow>> showOverlays()
    {
        std::vector<std::unique_ptr<OverlayWindow>> overlays;
        for (QScreen *screen : QGuiApplication::screens()) {
            auto overlay = std::make_unique<OverlayWindow>();
            m_system->makeOverlay(overlay.get(), screen);
            overlay->show();
            overlays.push_back(std::move(overlay));
        }
        for (const auto &overlay : overlays)
            if (!QTest::qWaitForWindowExposed(overlay.get(), exposeTimeoutMs))
                qWarning("an overlay was not shown");
        // As the overlay controller does: the one under the pointer takes the keyboard.
        for (const auto &overlay : overlays) {
            if (overlay->screen() == m_system->pointer().screen)
                m_system->activate(overlay.get(), 0);
        }
        return overlays;
    }

    // openbox as a new user has it: its stock configuration binds Alt+Space to the window menu.
    void useStockWindowManager()
    {
        m_windowManager.reset();
        m_windowManager = std::make_unique<WindowManager>(stockOpenboxConfig);
        QVERIFY(m_windowManager->waitUntilKeysBound());
    }

    void useWindowManagerWithoutAltSpace()
    {
        QFile defaults(u"/etc/xdg/openbox/rc.xml"_s);
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        QString config = QString::fromUtf8(defaults.readAll());
        config.remove(QRegularExpression(
            u"<keybind key=\"A-space\">.*?</keybind>"_s, QRegularExpression::DotMatchesEverythingOption));
        const QString path = m_folder.filePath(u"rc-without-alt-space.xml"_s);
        writeFile(path, config.toUtf8());
        m_windowManager.reset();
        m_windowManager = std::make_unique<WindowManager>(path);
        QVERIFY(m_windowManager->waitUntilKeysBound());
    }

    // One of Debian's other window managers as shipped, its settings in a home of its own.
    void useWindowManager(const QString &program)
    {
        m_windowManager.reset();
        const QString home = m_folder.filePath(program);
        QDir().mkpath(home);
        m_windowManager = std::make_unique<WindowManager>(program, QStringList(), home);
        QVERIFY(m_windowManager->waitUntilKeysBound());
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<DesktopEntryIndex> m_directory;
    std::unique_ptr<X11WindowSystem> m_system;
    std::unique_ptr<X11WindowSystem> m_hotKeySystem;
};

} // namespace tst_x11windows

KOLVEXA_X11_TEST_MAIN(tst_x11windows::TestX11Windows)

#include "tst_x11windows.moc"
