import QtQuick

// The small line above a hand-off heading, in capitals whatever the text.
Text {
    width: parent ? parent.width : implicitWidth
    font.pixelSize: 12
    font.bold: true
    font.letterSpacing: 1.4
    font.capitalization: Font.AllUppercase
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
