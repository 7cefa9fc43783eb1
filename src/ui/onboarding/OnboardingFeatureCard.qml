import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A symbol in the card's colour beside a title and a text; cards side by side stretch to one
// height.
InnerCard {
    id: card

    property string symbol
    property color tint: Theme.focus
    property string title
    property string text

    radius: 18
    fill: Theme.white(0.04)
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        RoundedSurface {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignTop
            radius: 12
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)

            SymbolIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: card.symbol
                color: card.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3

            Text {
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: 15
                font.bold: true
                color: Theme.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: card.text
                font.pixelSize: 13
                color: Theme.inkDim
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }
}
