import QtQuick
import Kolvexa.Kit

// A label and an agent's text as one run of up to three lines, cut at the end; nothing when the
// text is empty. Shown as plain text, so an agent's text never reads as markup.
Text {
    property string label
    property string value

    visible: value !== ""
    text: label + ": " + value
    font.pixelSize: 12
    color: Theme.inkSoft
    wrapMode: Text.Wrap
    maximumLineCount: 3
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
