pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit
import Kolvexa.Shell

// One round window button with a line glyph: "close", "minimize", "zoom" or "restore".
Item {
    id: button
    property string glyph: "close"
    property string accessibleName: ""
    signal clicked()

    readonly property color ink: hover.hovered ? Theme.ink : Theme.inkDim

    implicitWidth: 28
    implicitHeight: 28
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: hover.hovered ? (button.glyph === "close" ? Theme.overdue : Theme.highlight) : Theme.controlFill
        border.width: 1
        border.color: Theme.borderSoft
    }

    Item {
        anchors.centerIn: parent
        width: 10
        height: 10

        // close: a cross
        Repeater {
            model: button.glyph === "close" ? [45, -45] : []
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: 12
                height: 1.5
                radius: 0.75
                rotation: modelData
                antialiasing: true
                color: button.ink
            }
        }
        // minimize: a bar
        Rectangle {
            visible: button.glyph === "minimize"
            anchors.centerIn: parent
            width: 10
            height: 1.5
            radius: 0.75
            color: button.ink
        }
        // zoom: a square; restore: two overlapping squares
        Rectangle {
            visible: button.glyph === "zoom" || button.glyph === "restore"
            x: button.glyph === "restore" ? 0 : 1
            y: button.glyph === "restore" ? 2 : 1
            width: button.glyph === "restore" ? 7 : 8
            height: width
            color: "transparent"
            border.width: 1.5
            border.color: button.ink
        }
        Rectangle {
            visible: button.glyph === "restore"
            x: 3
            y: 0
            width: 7
            height: 7
            color: "transparent"
            border.width: 1.5
            border.color: button.ink
            z: -1
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
