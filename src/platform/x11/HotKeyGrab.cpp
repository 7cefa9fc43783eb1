/*
 * Turns calls about the window manager, and X events passed to handleEvent, into grabs of one hot
 * key on the root window, and reports presses and key changes by signal. A key is taken only once
 * grab() has asked for it and windowManagerReady() has followed setWindowManager(); from then on a
 * keyboard mapping change also takes it anew. The attempts meet in take(), which releases the old
 * grabs, picks a key and ends in setKey(). m_grabs records what the server granted, so it decides
 * both what is released and which key events count.
 */
#include "x11/HotKeyGrab.h"

#include <algorithm>
#include <xcb/xcb_keysyms.h>

Q_LOGGING_CATEGORY(lcQuickAdd, "com.zelmo.kolvexa.quickadd")

namespace {

constexpr xcb_keysym_t SpaceSym = 0x0020;
constexpr xcb_keysym_t NumLockSym = 0xff7f;

} // namespace

HotKeyGrab::HotKeyGrab(XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    // Without a connection m_symbols stays null, and take() then returns at once, so grab()
    // answers None.
    if (m_connection.isConnected())
        m_symbols = xcb_key_symbols_alloc(m_connection.get());
}

HotKeyGrab::~HotKeyGrab()
{
    ungrabAll();
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
}

QuickAddHotKey HotKeyGrab::grab()
{
    // The wish outlasts a failed attempt: windowManagerReady(), retry() and a mapping change act
    // on it later.
    m_wanted = true;
    if (m_key == QuickAddHotKey::None && m_windowManagerReady)
        take(true);
    return m_key;
}

HotKeyGrab::KeptKeys HotKeyGrab::keptBy(const QByteArray &name)
{
    // Window managers that bind Alt+Space to the window menu on each frame, where a grab on the
    // root still succeeds but takes the menu away; IceWM also binds Ctrl+Alt+Space (its address
    // bar). Matched at the start of the name: IceWM adds its version and system.
    struct Entry
    {
        const char *name;
        KeptKeys keeps;
    };
    static constexpr Entry frameBinders[] = {
        { "Metacity", { true, false } },
        { "Marco", { true, false } },
        { "Mutter", { true, false } },
        { "GNOME Shell", { true, false } },
        { "Muffin", { true, false } },
        { "IceWM", { true, true } },
    };
    for (const Entry &entry : frameBinders) {
        if (name.startsWith(entry.name))
            return entry.keeps;
    }
    return {};
}

void HotKeyGrab::setWindowManager(std::optional<QByteArray> name)
{
    // A new window manager binds its keys after it announces itself: ours go now, so that it
    // finds them free, and are taken again once it is ready.
    m_windowManagerReady = false;
    // No window manager and one with an empty name are stored alike; m_windowManagerReady is what
    // keeps keys from being taken while none runs.
    m_windowManager = name.value_or(QByteArray());
    if (!m_grabs.isEmpty()) {
        ungrabAll();
        setKey(QuickAddHotKey::None);
    }
}

void HotKeyGrab::windowManagerReady()
{
    // A repeated call changes nothing until setWindowManager() lowers the flag again, so keys
    // already held are not released and grabbed anew.
    if (m_windowManagerReady)
        return;
    m_windowManagerReady = true;
    if (m_wanted)
        take(true);
}

void HotKeyGrab::retry()
{
    // Acts only while no key is held, so a held Ctrl+Alt+Space is not traded for Alt+Space here.
    // Failing again is not logged.
    if (m_wanted && m_windowManagerReady && m_key == QuickAddHotKey::None)
        take(false);
}

void HotKeyGrab::take(bool logFailure)
{
    if (!m_symbols)
        return;
    // m_key keeps its old value while the grabs are swapped, so taking the same key again emits no
    // change; the old value also decides below what is logged.
    const QuickAddHotKey before = m_key;
    ungrabAll();
    const KeptKeys kept = keptBy(m_windowManager);
    if (kept.altSpace && kept.ctrlAltSpace) {
        if (logFailure)
            qCInfo(lcQuickAdd,
                "the window manager %s binds Alt+Space and Ctrl+Alt+Space; the quick add opens with "
                "kolvexa --quick-add, on a shortcut of the desktop's own",
                m_windowManager.constData());
        setKey(QuickAddHotKey::None);
        return;
    }
    if (!kept.altSpace && grabAll(QuickAddHotKey::AltSpace) == 0) {
        setKey(QuickAddHotKey::AltSpace);
        return;
    }
    // A key the window manager keeps counts as refused, with the error the server gives when
    // another client holds a grab, so both cases share the path below.
    const int error = kept.ctrlAltSpace ? XCB_ACCESS : grabAll(QuickAddHotKey::CtrlAltSpace);
    if (error != 0) {
        // A quiet attempt still logs when it loses a key that was held before.
        if (logFailure || before != QuickAddHotKey::None)
            qCCritical(lcQuickAdd, "hotkey registration failed: install %d, register %d", 0, error);
        setKey(QuickAddHotKey::None);
        return;
    }
    if (before != QuickAddHotKey::CtrlAltSpace && kept.altSpace)
        qCInfo(lcQuickAdd,
            "the window manager %s binds Alt+Space on its windows; the quick add listens on Ctrl+Alt+Space",
            m_windowManager.constData());
    else if (before != QuickAddHotKey::CtrlAltSpace)
        qCInfo(lcQuickAdd,
            "Alt+Space belongs to another program, most likely the window manager; the quick add "
            "listens on Ctrl+Alt+Space");
    setKey(QuickAddHotKey::CtrlAltSpace);
}

void HotKeyGrab::setKey(QuickAddHotKey key)
{
    if (key == m_key)
        return;
    // Stored before the signal, so a slot that calls key() sees the new value.
    m_key = key;
    Q_EMIT changed(key);
}

int HotKeyGrab::grabAll(QuickAddHotKey hotKey)
{
    xcb_connection_t *c = m_connection.get();
    const quint16 base = hotKey == QuickAddHotKey::CtrlAltSpace ? quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)
                                                                : quint16(XCB_MOD_MASK_1);
    const quint16 numLock = numLockMask();
    // A grab matches the exact modifier state, hence one for each lock combination. With Alt as
    // 0x08, Lock as 0x02 and NumLock on 0x10, Alt+Space needs 0x08, 0x0a, 0x18 and 0x1a. Without a
    // NumLock modifier the first two suffice.
    QList<quint16> variants { base, quint16(base | XCB_MOD_MASK_LOCK) };
    if (numLock != 0)
        variants << quint16(base | numLock) << quint16(base | XCB_MOD_MASK_LOCK | numLock);

    const XcbReply<xcb_keycode_t> keys(xcb_key_symbols_get_keycode(m_symbols, SpaceSym));
    // A keyboard without a space key is reported like a refused grab.
    if (!keys || keys.get()[0] == XCB_NO_SYMBOL)
        return XCB_ACCESS;
    const xcb_keycode_t key = keys.get()[0];

    // All requests go out before the first answer is awaited, so the variants do not each cost a
    // round trip.
    QList<std::pair<Grab, xcb_void_cookie_t>> requests;
    for (quint16 modifiers : std::as_const(variants)) {
        requests.append({ Grab { key, modifiers },
            xcb_grab_key_checked(
                c, 0, m_connection.root(), modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC) });
    }
    int firstError = 0;
    for (const auto &[grab, cookie] : std::as_const(requests)) {
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error && firstError == 0)
            firstError = error->error_code;
        else if (!error)
            m_grabs.append(grab);
    }
    // Variants granted beside a refused one are in m_grabs by now and are given back, so a key is
    // held whole or not at all.
    if (firstError != 0)
        ungrabAll();
    return firstError;
}

void HotKeyGrab::ungrabAll()
{
    if (m_grabs.isEmpty())
        return;
    // Uses the recorded keycodes, not a fresh lookup: after a mapping change the old grabs still
    // sit on the old keycode.
    for (const Grab &grab : std::as_const(m_grabs))
        xcb_ungrab_key(m_connection.get(), grab.key, m_connection.root(), grab.modifiers);
    m_grabs.clear();
    m_connection.sync();
}

quint16 HotKeyGrab::numLockMask()
{
    xcb_connection_t *c = m_connection.get();
    const XcbReply<xcb_keycode_t> numLockKeys(xcb_key_symbols_get_keycode(m_symbols, NumLockSym));
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!numLockKeys || !mapping)
        return 0;
    const xcb_keycode_t *modifierKeys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The mapping is a flat table of eight rows, one per modifier, with perModifier keycodes each;
    // 0 marks an unused slot. With four per row, NumLock found at index 16 is in row 4 and gives 1
    // << 4 = 0x10.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = modifierKeys[modifier * perModifier + i];
            for (const xcb_keycode_t *n = numLockKeys.get(); key != 0 && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == key)
                    return quint16(1 << modifier);
            }
        }
    }
    return 0;
}

// Compares the keycode alone, since the modifiers may be let go before the key and its release
// then carries another state.
bool HotKeyGrab::isOurKey(xcb_keycode_t key) const
{
    return std::any_of(m_grabs.cbegin(), m_grabs.cend(), [key](const Grab &grab) { return grab.key == key; });
}

void HotKeyGrab::handleEvent(const xcb_generic_event_t *event)
{
    // The top bit only marks events sent by another client, so it is masked off to get the type.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (!isOurKey(press->detail))
            break;
        // A held key repeats: as presses alone where the server detects repeats, else as a
        // release and a press at the same moment. Either way only the first press counts.
        const bool repeat = m_held || (m_lastRelease && *m_lastRelease == press->time);
        m_held = true;
        if (!repeat)
            Q_EMIT pressed(press->time);
        break;
    }
    case XCB_KEY_RELEASE: {
        const auto *release = reinterpret_cast<const xcb_key_release_event_t *>(event);
        if (!isOurKey(release->detail))
            break;
        m_held = false;
        m_lastRelease = release->time;
        break;
    }
    case XCB_MAPPING_NOTIFY: {
        auto *mappingEvent = reinterpret_cast<xcb_mapping_notify_event_t *>(const_cast<xcb_generic_event_t *>(event));
        // Must come before take(), which looks up the keycodes of Space and NumLock in m_symbols.
        if (m_symbols)
            xcb_refresh_keyboard_mapping(m_symbols, mappingEvent);
        // Space or NumLock may sit on other keys now, or be back after a change that took them
        // away: the key is taken anew as the keyboard is now.
        if (m_wanted && m_windowManagerReady && mappingEvent->request != XCB_MAPPING_POINTER)
            take(m_key != QuickAddHotKey::None);
        break;
    }
    default:
        break;
    }
}

#include "moc_HotKeyGrab.cpp"
