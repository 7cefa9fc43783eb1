import QtQuick
import QtQuick.Window
import Kolvexa.Pill

// The borderless window of the sidebar's detail card: the card and its arrow on a clear ground.
// Its controller gives it its role, frame and focus; it is never closed, only hidden.
Window {
    id: panel

    required property DetailCardModel cardModel
    property bool dockedLeft: false
    // The card stays open while one of these windows has the keyboard.
    readonly property bool keepsDetailCard: true

    objectName: "detailPanel"
    width: 329
    height: 200
    visible: false
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint

    DetailPanelRoot {
        anchors.fill: parent
        cardModel: panel.cardModel
        dockedLeft: panel.dockedLeft
    }
}
