import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A titled clock time in big digits, on a card.
InnerCard {
    id: card

    property string title
    property alias minutes: field.minutes
    signal modified

    radius: 18
    fill: Theme.white(0.04)
    implicitHeight: column.implicitHeight + 24
    implicitWidth: column.implicitWidth + 28

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 6

        Text {
            text: card.title
            font.pixelSize: 12
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        MinuteField {
            id: field
            big: true
            onModified: card.modified()
        }
    }
}
