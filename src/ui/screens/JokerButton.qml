import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The joker and emergency buttons of the Feierabend screen: a peach label on a faint fill of the
// button's tone with an edge of it; 40 % when disabled, 80 % while pressed.
T.Button {
    id: button

    property color tone: "#FFB067"

    implicitHeight: 48
    implicitWidth: contentItem.implicitWidth + 44
    font.pixelSize: 15
    font.bold: true
    opacity: !enabled ? 0.4 : (down ? 0.8 : 1)

    contentItem: Text {
        text: button.text
        font: button.font
        color: "#FFD9BF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: RoundedSurface {
        radius: 14
        color: Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.12)
        borderColor: Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.4)
        borderWidth: 1
    }
}
