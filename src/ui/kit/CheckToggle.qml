import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The checkbox of forms, tinted with the accent: a box with a check mark, then the label, which
// wraps. Drawn from shapes and a symbol, without the style's images.
T.CheckBox {
    id: toggle

    // Shown below the label in a smaller, dimmer line; empty for none.
    property string detail

    font.pixelSize: 14
    spacing: 10
    padding: 0
    // The label wraps within the width the form gives; on its own the toggle asks for this much.
    readonly property real textWidth: Math.max(0, availableWidth - indicator.width - spacing)
    implicitWidth: 360
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, indicator.height)

    indicator: Rectangle {
        x: toggle.leftPadding
        y: toggle.topPadding + 1
        width: 18
        height: 18
        radius: 5
        color: toggle.checked ? Theme.accent : Qt.rgba(1, 1, 1, 0.06)
        border.width: toggle.checked ? 0 : 1
        border.color: toggle.visualFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.22)
        opacity: toggle.enabled ? 1 : 0.5

        SymbolIcon {
            anchors.centerIn: parent
            width: 12
            height: 12
            visible: toggle.checked
            name: "checkmark"
            color: "#1A1206"
        }
    }

    contentItem: Column {
        leftPadding: toggle.indicator.width + toggle.spacing
        spacing: 2

        Text {
            width: toggle.textWidth
            text: toggle.text
            font: toggle.font
            color: Theme.ink
            opacity: toggle.enabled ? 1 : 0.5
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        Text {
            width: toggle.textWidth
            visible: toggle.detail.length > 0
            text: toggle.detail
            font.pixelSize: 12
            color: Theme.inkDim
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }
}
