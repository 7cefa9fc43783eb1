import QtQuick
import Kolvexa.Kit
import Kolvexa.Day

// Keeps the place of a fixed event's details until the detail card comes: its title and its line
// of time and place.
Column {
    property string title
    property string line

    spacing: 4
    width: 260

    Text {
        width: parent.width
        text: parent.title
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.ink
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Text {
        width: parent.width
        text: parent.line
        font.pixelSize: 12
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
