import QtQuick
import QtQuick.Shapes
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

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: -90
                // Even an empty ring shows a dot-long arc at twelve o'clock.
                sweepAngle: 360 * Math.min(Math.max(ring.progress, 0.001), 1)
            }
        }
    }

    Item {
        id: middle
        anchors.fill: parent
        anchors.margins: ring.lineWidth / 2
    }
}
