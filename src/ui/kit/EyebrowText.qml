import QtQuick
import Kolvexa.Kit

// The small upper-case caption above a card's title, on one line.
Text {
    font.pixelSize: 11
    font.bold: true
    font.letterSpacing: 1.1
    font.capitalization: Font.AllUppercase
    maximumLineCount: 1
    elide: Text.ElideRight
    textFormat: Text.PlainText
    color: Theme.inkDim
}
