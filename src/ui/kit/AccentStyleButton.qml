import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The filled accent button: dark bold label on the accent colour, exactly as high as it is made,
// faded while disabled.
T.Button {
    id: button

    implicitHeight: 40
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: 13
    font.bold: true
    opacity: enabled ? 1 : 0.45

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
        radius: 11
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, button.down ? 0.8 : 1)
        // The focus ring, in ink: accent on accent would not show.
        borderColor: Theme.ink
        borderWidth: button.visualFocus ? 2 : 0
    }
}
