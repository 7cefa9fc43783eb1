pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Handoffs

// One agent session asked for a hand-off: its project and branch, whether its hand-off is still
// being written or already written, and where the document goes.
HandoffTile {
    id: tile
    // sessionID, title, branch, written, status, path, hasPath (from HandoffBeforeModel)
    required property var session
    readonly property color stateColor: tile.session.written ? HandoffPalette.green : HandoffPalette.amber

    Item {
        width: parent.width
        height: Math.max(badge.height, titles.implicitHeight)

        HandoffBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
        }

        Column {
            id: titles
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: state.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "handoffSessionTitle"
                width: parent.width
                text: tile.session.title
                color: HandoffPalette.text
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "handoffSessionBranch"
                width: parent.width
                visible: tile.session.branch !== ""
                text: tile.session.branch
                color: HandoffPalette.secondary
                font.pixelSize: 12
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Row {
            id: state
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: tile.stateColor
            }
            Text {
                objectName: "handoffSessionStatus"
                text: tile.session.status
                textFormat: Text.PlainText
                color: tile.stateColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        visible: tile.session.hasPath
        width: parent.width
        height: path.implicitHeight + 2 * 8
        radius: 10
        color: Qt.rgba(HandoffPalette.ink.r, HandoffPalette.ink.g, HandoffPalette.ink.b, 0.6)

        Text {
            id: path
            objectName: "handoffSessionPath"
            x: 10
            y: 8
            width: parent.width - 2 * 10
            text: tile.session.path
            color: HandoffPalette.muted
            font.family: "monospace"
            font.pixelSize: 12
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            maximumLineCount: 1
        }
    }
}
