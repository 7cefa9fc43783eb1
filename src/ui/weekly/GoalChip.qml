import QtQuick
import Kolvexa.Kit

// A small capsule of text under a goal: its deadline, its steps.
Rectangle {
    id: chip

    property string text

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Theme.white(0.06)

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        font.pixelSize: 12
        color: Qt.rgba(221 / 255, 225 / 255, 231 / 255, 1)
        textFormat: Text.PlainText
    }
}
