import QtQuick
import Kolvexa.Kit
import Kolvexa.Handoffs

// The round close button over the top-right corner of a hand-off card; it hides the window.
Item {
    id: close
    signal clicked()

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.margins: 12
    width: 26
    height: 26
    z: 10

    Accessible.role: Accessible.Button
    Accessible.name: Texts.L("action.close")
    Accessible.onPressAction: close.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: HandoffPalette.white(0.08)
    }

    Text {
        anchors.centerIn: parent
        text: "\u2715"
        color: HandoffPalette.secondary
        font.pixelSize: 11
        font.bold: true
    }

    TapHandler {
        onTapped: close.clicked()
    }
}
