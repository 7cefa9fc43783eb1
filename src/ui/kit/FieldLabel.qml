import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A form field with its label above it.
ColumnLayout {
    id: field

    property string title
    default property alias content: body.data

    spacing: 6
    Layout.fillWidth: true

    Text {
        text: field.title
        font.pixelSize: 13
        color: Theme.inkDim
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }
    ColumnLayout {
        id: body
        spacing: 0
        Layout.fillWidth: true
    }
}
