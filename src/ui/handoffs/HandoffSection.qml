pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Handoffs

// A titled list inside the resume tile: where the agent stood, or its next steps. Each entry is
// shown in full as the agent wrote it, the same entry twice on two lines.
Column {
    id: section
    property string title
    property var entries: []

    width: parent ? parent.width : implicitWidth
    spacing: 6

    Text {
        width: parent.width
        text: section.title
        textFormat: Text.PlainText
        color: HandoffPalette.secondary
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1.1
        font.capitalization: Font.AllUppercase
    }
    Repeater {
        model: section.entries
        delegate: Text {
            required property string modelData
            objectName: "handoffSectionEntry"
            width: section.width
            text: modelData
            color: HandoffPalette.body
            font.pixelSize: 14
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
