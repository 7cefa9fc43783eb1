import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One text column of the routines table, of a fixed width.
Text {
    property int columnWidth: 150

    Layout.preferredWidth: columnWidth
    font.pixelSize: 14
    color: Theme.inkSoft
    wrapMode: Text.Wrap
    maximumLineCount: 1
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
