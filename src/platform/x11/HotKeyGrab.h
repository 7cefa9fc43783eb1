#pragma once

// The global quick-add hot key, grabbed on the root window: Alt+Space, or Ctrl+Alt+Space where
// another client (most often the window manager, for its window menu) holds Alt+Space. Lock and
// NumLock change the state that a key press carries, so a key is grabbed in all four
// combinations; it counts only when every one of them is ours, or else it would work with NumLock
// off and not with it on.

#include "quickadd/QuickAddHotKey.h"
#include "x11/XcbConnection.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>

#include <optional>
#include <xcb/xcb_keysyms.h>

// Where the hot key's registration failure is reported, beside the quick-add panel's messages.
Q_DECLARE_LOGGING_CATEGORY(lcQuickAdd)

class HotKeyGrab : public QObject
{
    Q_OBJECT

public:
    explicit HotKeyGrab(XcbConnection &connection, QObject *parent = nullptr);
    ~HotKeyGrab() override;

    // Grabs Alt+Space, else Ctrl+Alt+Space, each in all its variants or not at all; the key that
    // holds, None when other clients hold a variant of both. Nothing changes while one holds.
    QuickAddHotKey grab();
    QuickAddHotKey key() const { return m_key; }

    // Key presses and keyboard mapping changes seen on the connection.
    void handleEvent(const xcb_generic_event_t *event);

Q_SIGNALS:
    void pressed(quint32 timestamp);
    // The key that held could not be grabbed again after the keyboard's mapping changed: `key` is
    // the other one, tried once in its place, or None when that was taken too.
    void changed(QuickAddHotKey key);

private:
    struct Grab
    {
        xcb_keycode_t key;
        quint16 modifiers;
    };

    // The X error of the first refused variant of `key`, 0 when all were granted.
    int grabAll(QuickAddHotKey key);
    void ungrabAll();
    quint16 numLockMask();
    bool isOurKey(xcb_keycode_t key) const;
    void regrabAfterMappingChange();

    XcbConnection &m_connection;
    xcb_key_symbols_t *m_symbols = nullptr;
    QList<Grab> m_grabs;
    QuickAddHotKey m_key = QuickAddHotKey::None;
    // While the key is down; its last release, which a repeat's press shares its time with.
    bool m_held = false;
    std::optional<xcb_timestamp_t> m_lastRelease;
};
