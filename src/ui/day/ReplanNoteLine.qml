import QtQuick
import Kolvexa.Kit
import Kolvexa.Day

// One line that shows the note of the last replan for a moment in place of its usual text. When
// the note goes or comes, the two fade into each other.
Item {
    id: line

    property bool noteShown: false
    property string noteText
    property string fallbackText
    property real fontSize: 14
    property color fallbackColor: Theme.inkMuted

    // The natural widths come from the texts laid out on one line, never from the widths the
    // line is given, so a parent that sizes the line by its implicit width meets no loop.
    implicitWidth: noteShown ? noteWidth.advanceWidth + line.iconRoom : fallback.implicitWidth
    implicitHeight: noteShown ? noteText.implicitHeight : fallback.implicitHeight
    height: implicitHeight

    readonly property real iconRoom: fontSize + 6

    TextMetrics {
        id: noteWidth
        text: line.noteText
        font: noteText.font
    }

    Text {
        id: fallback
        width: Math.min(implicitWidth, line.width)
        opacity: line.noteShown ? 0 : 1
        visible: opacity > 0
        text: line.fallbackText
        font.pixelSize: line.fontSize
        color: line.fallbackColor
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }

    Item {
        id: noteRow
        width: line.width
        height: noteText.height
        opacity: line.noteShown ? 1 : 0
        visible: opacity > 0

        SymbolIcon {
            y: 2
            width: line.fontSize
            height: line.fontSize
            name: "checkmark.circle.fill"
            color: Theme.okText
        }
        Text {
            id: noteText
            objectName: "noteText"
            x: line.iconRoom
            // One more pixel than measured, so that rounding never wraps a note that fits.
            width: Math.max(0, Math.min(noteWidth.advanceWidth + 1, line.width - line.iconRoom))
            text: line.noteText
            font.pixelSize: line.fontSize
            font.weight: Font.DemiBold
            color: Theme.okText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }
}
