import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The screens' button: a label in 15-point semibold with 22 points either side on a rounded
// shape. "primary" fills it with `fill` and writes in `labelColor`; "outline" draws a faint
// edge; "danger" a red one. Disabled it shows at 40 %, pressed at 80 %.
T.Button {
    id: button

    property string kind: "outline" // "primary", "outline" or "danger"
    property color fill: EnginesTheme.strongButton
    property color labelColor: "#101A33"
    property real radius: 14

    readonly property color danger: "#FF6B4A"

    implicitHeight: 48
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    leftPadding: 22
    rightPadding: 22
    font.pixelSize: 15
    font.weight: Font.DemiBold
    opacity: !enabled ? 0.4 : (down ? 0.8 : 1)

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.kind === "primary" ? button.labelColor : (button.kind === "danger" ? "#FFB4A3" : EnginesTheme.text)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: RoundedSurface {
        radius: button.radius
        color: button.kind === "primary" ? button.fill : (button.kind === "danger" ? Qt.rgba(button.danger.r, button.danger.g, button.danger.b, 0.08) : "transparent")
        borderWidth: button.kind === "primary" ? 0 : 1
        borderColor: button.kind === "danger" ? Qt.rgba(button.danger.r, button.danger.g, button.danger.b, 0.33) : Qt.rgba(1, 1, 1, 0.2)
    }
}
