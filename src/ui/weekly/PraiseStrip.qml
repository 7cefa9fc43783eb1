pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The praise earned so far, beside the mascot; nothing at all without praise.
InnerCard {
    id: strip

    // Finished lines, at most three.
    property var lines: []

    visible: lines.length > 0
    radius: 16
    fill: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08)
    implicitHeight: visible ? Math.max(row.implicitHeight, 72) + 24 : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: lines.join("\n")

    RowLayout {
        id: row
        x: 16
        y: 12
        width: strip.width - 32
        spacing: 16

        MascotImage {
            pose: "ziel"
            size: 72
            framed: true
            // Still: a shown pane draws nothing between clock ticks.
            alive: false
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                text: Texts.L("praise.title").toUpperCase()
                font.pixelSize: 11
                font.bold: true
                font.letterSpacing: 0.8
                color: Theme.accent
                textFormat: Text.PlainText
            }
            Repeater {
                model: strip.lines

                Text {
                    required property string modelData

                    objectName: "praiseLine"
                    Layout.fillWidth: true
                    text: modelData
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.ink
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
