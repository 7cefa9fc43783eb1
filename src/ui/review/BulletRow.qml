import QtQuick
import Kolvexa.Kit
import Kolvexa.Review

// A line of the review with a small dot in front; the text wraps as far as it needs.
Item {
    id: row
    property string text
    property real size: 14

    implicitWidth: dot.width + 10 + label.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, dot.y + dot.height)

    Rectangle {
        id: dot
        width: 6
        height: 6
        radius: 3
        y: row.size * 0.5 - 1
        color: Theme.sales
    }

    Text {
        id: label
        x: dot.width + 10
        width: row.width - x
        text: row.text
        color: Theme.inkSoft
        font.pixelSize: row.size
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }
}
