import QtQuick
import Kolvexa.Handoffs

// The large title of a hand-off card, set a little tighter than normal.
Text {
    width: parent ? parent.width : implicitWidth
    color: HandoffPalette.text
    font.pixelSize: 34
    font.bold: true
    font.letterSpacing: -0.7
    wrapMode: Text.Wrap
}
