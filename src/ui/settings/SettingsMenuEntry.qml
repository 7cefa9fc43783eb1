import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// One entry of a settings menu: its text on one line, lit while the pointer is over it.
T.AbstractButton {
    id: entry

    implicitHeight: 30
    leftPadding: 12
    rightPadding: 12

    background: Rectangle {
        radius: 7
        color: entry.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
    }
    contentItem: Text {
        text: entry.text
        font.pixelSize: 13
        color: Theme.ink
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
