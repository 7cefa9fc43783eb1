#pragma once

// The global keys that open the quick-add panel, in the order they are tried. Alt+Space comes
// first, but GNOME, KDE Plasma, Xfce and openbox bind it to their window menu out of the box;
// where the window manager holds it, Ctrl+Alt+Space, which none of them binds, is taken instead.
// None: neither key could be had, or the desktop lets no ordinary program have one (Wayland).

#include "support/Json.h"

enum class QuickAddHotKey { None, AltSpace, CtrlAltSpace };

template<> struct Json::EnumNames<QuickAddHotKey>
{
    static constexpr std::array<std::string_view, 3> names { "none", "altSpace", "ctrlAltSpace" };
};
