import QtQuick
import QtQuick.Window
import Kolvexa

// Lets an element breathe in opacity while it is overdue: from full opacity to 0.45 and back,
// one second each way. It stands still under reduce motion and whenever its window is not on
// screen, and shows the element at full opacity again at once when it stops.
Item {
    id: pulse

    property Item target: parent
    property bool active: false

    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                                     && Window.visibility !== Window.Minimized && Window.visibility !== Window.Hidden
    readonly property bool animating: active && !Motion.reduceMotion && onScreen && target !== null

    width: 0
    height: 0

    onAnimatingChanged: {
        if (!animating && target)
            target.opacity = 1
    }

    SequentialAnimation {
        running: pulse.animating
        loops: Animation.Infinite

        NumberAnimation {
            target: pulse.target
            property: "opacity"
            from: 1
            to: 0.45
            duration: 1000
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: pulse.target
            property: "opacity"
            from: 0.45
            to: 1
            duration: 1000
            easing.type: Easing.InOutQuad
        }
    }
}
