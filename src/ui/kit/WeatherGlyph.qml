import QtQuick
import QtQuick.Window
import Kolvexa.Kit

// The weather picture, `size` points square. An animated glyph moves only without reduce motion
// and while its window is on screen and watched (AmbientPolicy); otherwise it shows its still
// frame and nothing ticks. The badges carry the accessible text, so the glyph has none.
WeatherGlyphPicture {
    id: glyph

    property real size: 20
    property bool animated: true

    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                                     && Window.visibility !== Window.Minimized && Window.visibility !== Window.Hidden

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    // Asked in this order so a glyph that never moves never asks for its window's watch.
    moving: animated && !Motion.reduceMotion && onScreen && AmbientPolicy.watch(Window.window).live
    Accessible.ignored: true
}
