import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A small fact of the card: symbol, text on one line, and a pencil when a press edits it.
RoundedSurface {
    id: chip

    property string symbol
    property string text
    property bool editable: false

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: 9
    color: Theme.white(0.063)
    borderColor: Theme.white(0.12)
    borderWidth: 1

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            name: chip.symbol
            color: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
        }
        Text {
            text: chip.text
            font.pixelSize: 12
            color: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
            textFormat: Text.PlainText
        }
        SymbolIcon {
            visible: chip.editable
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            name: "pencil"
            color: Theme.inkDim
        }
    }
}
