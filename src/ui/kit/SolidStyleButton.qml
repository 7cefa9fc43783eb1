import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The filled primary button: dark bold label on light ink, exactly as high as it is made.
T.Button {
    id: button

    property real radius: 12

    implicitHeight: 40
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: 13
    font.bold: true

    contentItem: Text {
        text: button.text
        font: button.font
        color: Theme.onLight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: RoundedSurface {
        radius: button.radius
        color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, button.down ? 0.8 : 1)
        // The focus ring, while the keyboard is on the button.
        borderColor: Theme.accent
        borderWidth: button.visualFocus ? 2 : 0
    }
}
