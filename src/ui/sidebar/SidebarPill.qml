import QtQuick
import Kolvexa.Kit

// A small pill button of the sidebar's lists: filled for the main decision, outlined otherwise.
RoundedSurface {
    id: pill

    property string text
    property string label: text
    property bool primary: false

    signal clicked()

    implicitWidth: face.implicitWidth + 14
    implicitHeight: 26
    radius: 8
    color: primary ? Theme.ink : Theme.white(0.07)
    borderColor: Theme.controlBorder
    borderWidth: primary ? 0 : 1
    Accessible.role: Accessible.Button
    Accessible.name: label

    Text {
        id: face
        anchors.centerIn: parent
        text: pill.text
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: pill.primary ? Theme.onLight : Theme.ink
        textFormat: Text.PlainText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.clicked()
    }
}
