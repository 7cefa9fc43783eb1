pragma ComponentBehavior: Bound

import QtQuick
import Kolvexa.Kit

// How far an agent run got: a faint track with a filled part at least as wide as the bar is high,
// so 0 % still shows a dot; a dashed outline when nothing is known.
Item {
    id: bar

    property int progress: -1 // percent; -1: unknown
    property color accent: "#A6EBCB"

    readonly property bool known: progress >= 0

    implicitHeight: 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: known ? Texts.L("runs.progress", [progress]) : Texts.L("runs.progress.unknown")

    Rectangle {
        visible: bar.known
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Rectangle {
        objectName: "progressFill"
        visible: bar.known
        height: parent.height
        width: Math.max(bar.height, bar.width * Math.min(bar.progress, 100) / 100)
        radius: height / 2
        color: bar.accent
    }

    // The outline lies inside the capsule's edge: rounded ends and dashed sides, drawn as plain
    // rectangles, which a clipping list around the bar cuts in every renderer.
    Item {
        id: outline
        objectName: "progressUnknown"

        readonly property color ink: Qt.rgba(1, 1, 1, 0.22)
        readonly property real r: bar.height / 2

        visible: !bar.known
        anchors.fill: parent

        Repeater {
            model: 2

            Item {
                required property int index
                x: index === 0 ? 0 : bar.width - outline.r
                width: outline.r
                height: bar.height
                clip: true

                Rectangle {
                    x: parent.index === 0 ? 0 : -outline.r
                    width: bar.height
                    height: bar.height
                    radius: outline.r
                    color: "transparent"
                    border.width: 1
                    border.color: outline.ink
                }
            }
        }

        Repeater {
            model: Math.max(0, Math.floor((bar.width - 2 * outline.r + 3) / 6)) * 2

            Rectangle {
                required property int index
                x: outline.r + Math.floor(index / 2) * 6
                y: index % 2 === 0 ? 0 : bar.height - 1
                width: 3
                height: 1
                color: outline.ink
            }
        }
    }
}
