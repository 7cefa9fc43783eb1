import QtQuick
import Kolvexa.Kit
import Kolvexa.Contacts

// The product a contact belongs to, in a tinted capsule.
RoundedSurface {
    id: tag

    property string text
    property bool large: false

    implicitWidth: label.implicitWidth + (large ? 22 : 16)
    implicitHeight: label.implicitHeight + (large ? 12 : 8)
    radius: height / 2
    color: Qt.rgba(Theme.focus.r, Theme.focus.g, Theme.focus.b, 0.2)

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - (tag.large ? 22 : 16))
        text: tag.text
        font.pixelSize: tag.large ? 12 : 10
        font.bold: true
        color: Theme.lighter(Theme.focus, 0.55)
        maximumLineCount: 1
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
