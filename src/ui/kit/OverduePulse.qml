import QtQuick
import QtQuick.Window
import Kolvexa.Kit

// Lets an element breathe in opacity while it is overdue: from full opacity to 0.45 and back,
// one second each way. It stands still under reduce motion and whenever its window is not on
// screen or not watched (AmbientPolicy), and shows the element at full opacity again at once
// when it stops.
Item {
    id: pulse

    property Item target: parent
    property bool active: false

    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                                     && Window.visibility !== Window.Minimized && Window.visibility !== Window.Hidden
    readonly property bool watched: Window.window !== null && AmbientPolicy.watch(Window.window).live
    readonly property bool animating: active && !Motion.reduceMotion && onScreen && watched && target !== null

    width: 0
    height: 0

    onAnimatingChanged: {
        if (!animating && target)
            target.opacity = 1
    }

    // One second each way, on the oscillator's twenty steps a second. A step redraws only once
    // the blended colour has moved by two of its 8-bit levels even where the element and what lies
    // behind it differ most (255 levels apart): near the turns, where the opacity barely moves,
    // steps of one level or less show nothing the eye can tell from a smooth fade.
    Oscillator {
        id: oscillator
        running: pulse.animating
        period: 1000
        threshold: 2 / (0.55 * 255)
        onValueChanged: {
            if (pulse.animating && pulse.target)
                pulse.target.opacity = 1 - 0.55 * value
        }
    }
}
