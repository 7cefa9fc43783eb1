import QtQuick
import Kolvexa.Kit

// A goal's percent as a thin capsule on a faint track; values outside 0 … 100 are drawn clamped
// and named as they are.
Item {
    id: bar

    property int percent
    property color color: Theme.accent

    implicitHeight: 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Texts.L("goal.progress.a11y", [bar.percent])

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.white(0.1)
    }
    Rectangle {
        objectName: "fill"
        height: parent.height
        width: parent.width * Math.max(0, Math.min(100, bar.percent)) / 100
        radius: height / 2
        color: bar.color
    }
}
