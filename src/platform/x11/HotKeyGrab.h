#pragma once

// The global quick-add hot key, grabbed on the root window: Alt+Space, or Ctrl+Alt+Space where
// another client (most often the window manager, for its window menu) holds Alt+Space. Lock and
// NumLock change the state that a key press carries, so a key is grabbed in all four
// combinations; it counts only when every one of them is ours, or else it would work with NumLock
// off and not with it on.
//
// Some window managers bind their keys on each frame rather than on the root: a root grab of
// ours would succeed there and take their window menu away. Those known to do so are named in
// one table; with them the key they leave free is taken, and none where they bind both.
//
// The key is taken only while a window manager runs, and taken again as soon as it could have
// changed hands: when a window manager starts (once it has bound its own keys), after every
// change of the keyboard's mapping, and when the caller says the user turned to us.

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

    // Asks for the key from now on and takes it if a window manager runs: the key that holds,
    // None when none could be had (yet). Nothing changes while one holds.
    QuickAddHotKey grab();
    QuickAddHotKey key() const { return m_key; }

    // The window manager that runs, by its _NET_WM_NAME, or none. A new one is given time to bind
    // its own keys: ours are let go at once and taken again on `windowManagerReady()`.
    void setWindowManager(std::optional<QByteArray> name);
    void windowManagerReady();
    // The user turned to one of our windows: a key that was missing is tried again, since the
    // client that held it may have let it go.
    void retry();

    // Key presses and keyboard mapping changes seen on the connection.
    void handleEvent(const xcb_generic_event_t *event);

    // Which keys the window manager `name` keeps for itself, in the order of QuickAddHotKey's
    // values past None; empty names and unknown window managers keep none of them.
    struct KeptKeys
    {
        bool altSpace = false;
        bool ctrlAltSpace = false;
    };
    static KeptKeys keptBy(const QByteArray &name);

Q_SIGNALS:
    void pressed(quint32 timestamp);
    // The key that holds changed, to `key` (None when none holds now).
    void changed(QuickAddHotKey key);

private:
    struct Grab
    {
        xcb_keycode_t key;
        quint16 modifiers;
    };

    // Lets go of what is held and takes the first key that the window manager leaves free and
    // that no other client holds; tells a change.
    void take(bool logFailure);
    // The X error of the first refused variant of `key`, 0 when all were granted.
    int grabAll(QuickAddHotKey key);
    void ungrabAll();
    quint16 numLockMask();
    bool isOurKey(xcb_keycode_t key) const;
    void setKey(QuickAddHotKey key);

    XcbConnection &m_connection;
    xcb_key_symbols_t *m_symbols = nullptr;
    QList<Grab> m_grabs;
    QuickAddHotKey m_key = QuickAddHotKey::None;
    bool m_wanted = false;
    // A window manager runs and has bound its keys; its name.
    bool m_windowManagerReady = false;
    QByteArray m_windowManager;
    // While the key is down; its last release, which a repeat's press shares its time with.
    bool m_held = false;
    std::optional<xcb_timestamp_t> m_lastRelease;
};
