import QtQuick
import Kolvexa.Kit

// One chip of the wide sidebar's chip row: a count of work that opens its list.
RoundedSurface {
    id: chip

    property string text
    property color textColor: Theme.ink

    signal clicked()

    radius: 12
    borderWidth: 1
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: text

    Text {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: chip.text
        color: chip.textColor
        font.pixelSize: 12
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.clicked()
    }
}
