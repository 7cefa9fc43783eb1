import QtQuick
import Kolvexa.Handoffs

// The square mark of a session's agent, 38 by 38 whatever its letters.
Rectangle {
    property string mark: "CC"

    width: 38
    height: 38
    radius: 12
    color: HandoffPalette.badge

    Text {
        anchors.centerIn: parent
        text: parent.mark
        textFormat: Text.PlainText
        color: HandoffPalette.amber
        font.pixelSize: 12
        font.bold: true
    }
}
