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

    // One second each way, in the oscillator's twenty steps a second.
    Oscillator {
        id: oscillator
        running: pulse.animating
        period: 1000
        onValueChanged: {
            if (pulse.animating && pulse.target)
                pulse.target.opacity = 1 - 0.55 * value
        }
    }
}
