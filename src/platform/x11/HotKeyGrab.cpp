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
    if (m_key != QuickAddHotKey::None || !m_symbols)
        return m_key;
    if (grabAll(QuickAddHotKey::AltSpace) == 0)
        return m_key = QuickAddHotKey::AltSpace;
    const int error = grabAll(QuickAddHotKey::CtrlAltSpace);
    if (error != 0) {
        qCCritical(lcQuickAdd, "hotkey registration failed: install %d, register %d", 0, error);
        return QuickAddHotKey::None;
    }
    qCInfo(lcQuickAdd,
        "Alt+Space belongs to another program, most likely the window manager; the quick add "
        "listens on Ctrl+Alt+Space");
    return m_key = QuickAddHotKey::CtrlAltSpace;
}

int HotKeyGrab::grabAll(QuickAddHotKey hotKey)
{
    xcb_connection_t *c = m_connection.get();
    const quint16 base = hotKey == QuickAddHotKey::CtrlAltSpace ? quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)
                                                                : quint16(XCB_MOD_MASK_1);
    const quint16 numLock = numLockMask();
    QList<quint16> variants { base, quint16(base | XCB_MOD_MASK_LOCK) };
    if (numLock != 0)
        variants << quint16(base | numLock) << quint16(base | XCB_MOD_MASK_LOCK | numLock);

    const XcbReply<xcb_keycode_t> keys(xcb_key_symbols_get_keycode(m_symbols, SpaceSym));
    if (!keys || keys.get()[0] == XCB_NO_SYMBOL)
        return XCB_ACCESS;
    const xcb_keycode_t key = keys.get()[0];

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
    if (firstError != 0)
        ungrabAll();
    return firstError;
}

void HotKeyGrab::regrabAfterMappingChange()
{
    // Space or NumLock may sit on other keys now: grab what they are now. Where another client
    // took the key meanwhile, the other key is tried once, so the panel keeps a key if it can.
    const QuickAddHotKey held = m_key;
    ungrabAll();
    m_key = QuickAddHotKey::None;
    if (grabAll(held) == 0) {
        m_key = held;
        return;
    }
    const QuickAddHotKey other
        = held == QuickAddHotKey::AltSpace ? QuickAddHotKey::CtrlAltSpace : QuickAddHotKey::AltSpace;
    const int error = grabAll(other);
    if (error == 0)
        m_key = other;
    else
        qCCritical(lcQuickAdd, "hotkey registration failed: install %d, register %d", 0, error);
    Q_EMIT changed(m_key);
}

void HotKeyGrab::ungrabAll()
{
    if (m_grabs.isEmpty())
        return;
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

bool HotKeyGrab::isOurKey(xcb_keycode_t key) const
{
    return std::any_of(m_grabs.cbegin(), m_grabs.cend(), [key](const Grab &grab) { return grab.key == key; });
}

void HotKeyGrab::handleEvent(const xcb_generic_event_t *event)
{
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
        if (m_symbols)
            xcb_refresh_keyboard_mapping(m_symbols, mappingEvent);
        if (m_key != QuickAddHotKey::None && mappingEvent->request != XCB_MAPPING_POINTER)
            regrabAfterMappingChange();
        break;
    }
    default:
        break;
    }
}

#include "moc_HotKeyGrab.cpp"
