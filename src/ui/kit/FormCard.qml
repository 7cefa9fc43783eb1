import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A card of a form: a title (and an optional note on the right) over the card's content.
InnerCard {
    id: card

    property string title
    property string trailing
    default property alias content: body.data

    radius: 22
    fill: Qt.rgba(1, 1, 1, 0.03)
    implicitWidth: column.implicitWidth + 44
    implicitHeight: column.implicitHeight + 44
    Layout.fillWidth: true

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 22
        spacing: 16

        RowLayout {
            Layout.fillWidth: true

            Text {
                text: card.title
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                objectName: "trailing"
                visible: card.trailing.length > 0
                text: card.trailing
                font.pixelSize: 13
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
