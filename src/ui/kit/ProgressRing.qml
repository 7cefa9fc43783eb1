import QtQuick
import Kolvexa.Kit

// A circular progress indicator: a faint track and an arc from twelve o'clock, clockwise,
// with whatever the caller puts in the middle. The ring itself never animates.
Item {
    id: ring

    property real progress: 0 // 0 … 1
    property color color: Theme.accent
    property real size: 40
    property real lineWidth: 4
    default property alias center: middle.data

    readonly property real radius: Math.max(0, (size - lineWidth) / 2)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    ProgressArc {
        anchors.fill: parent
        progress: ring.progress
        color: ring.color
        trackColor: Qt.rgba(1, 1, 1, 0.12)
        lineWidth: ring.lineWidth
    }

    Item {
        id: middle
        anchors.fill: parent
        anchors.margins: ring.lineWidth / 2
    }
}
