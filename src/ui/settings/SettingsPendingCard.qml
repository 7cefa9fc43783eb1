import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// Holds the place of a settings pane that is not part of the program yet.
InnerCard {
    id: card

    property string pane

    radius: 22
    fill: Qt.rgba(1, 1, 1, 0.02)
    implicitHeight: 64
    Layout.fillWidth: true

    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: 22
        width: parent.width - 44
        text: Texts.LS("settings.pending")
        color: Theme.inkFaint
        font.pixelSize: 13
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
