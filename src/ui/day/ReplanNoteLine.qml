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

    implicitWidth: noteShown ? noteRow.implicitWidth : fallback.implicitWidth
    implicitHeight: noteShown ? noteRow.implicitHeight : fallback.implicitHeight
    height: implicitHeight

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

    Row {
        id: noteRow
        width: Math.min(implicitWidth, line.width)
        opacity: line.noteShown ? 1 : 0
        visible: opacity > 0
        spacing: 6

        SymbolIcon {
            y: 2
            width: line.fontSize
            height: line.fontSize
            name: "checkmark.circle.fill"
            color: Theme.okText
        }
        Text {
            objectName: "noteText"
            width: Math.min(implicitWidth, line.width - 20)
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
