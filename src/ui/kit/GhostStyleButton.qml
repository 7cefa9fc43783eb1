import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The outlined secondary button: light label on a faint fill that brightens while pressed.
T.Button {
    id: button

    property real radius: 12
    property real fontSize: 13
    property int fontWeight: Font.Medium

    // A button that cannot be pressed fades, as every disabled control of the kit does.
    opacity: enabled ? 1 : 0.4
    implicitHeight: 36
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: fontSize
    font.weight: fontWeight

    contentItem: Text {
        text: button.text
        font: button.font
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: RoundedSurface {
        radius: button.radius
        color: Qt.rgba(1, 1, 1, button.down ? 0.14 : 0.07)
        // The focus ring: the rim turns accent and doubles while the keyboard is on the button.
        borderColor: button.visualFocus ? Theme.accent : Theme.controlBorder
        borderWidth: button.visualFocus ? 2 : 1
    }
}
