import QtQuick
import Kolvexa.Kit
import Kolvexa.Shell

// Stands in for a pane whose view is not part of the program yet: names the pane, nothing more.
Item {
    id: placeholder
    property string pane: "today"

    Text {
        anchors.centerIn: parent
        text: Texts.L("pane." + placeholder.pane)
        color: Theme.inkFaint
        font.pixelSize: 22
        font.weight: Font.Medium
        textFormat: Text.PlainText
    }
}
