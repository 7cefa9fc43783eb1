import QtQuick
import Kolvexa.Kit
import Kolvexa.Review

// The round close button over the top-right corner of a floating card. Put it inside the card;
// it places itself 12 points in from the corner.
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
    Accessible.onPressAction: clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.white(0.08)
    }

    Text {
        anchors.centerIn: parent
        text: "\u2715"
        color: Theme.inkDim
        font.pixelSize: 11
        font.bold: true
    }

    TapHandler {
        onTapped: close.clicked()
    }
}
