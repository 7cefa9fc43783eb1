import QtQuick
import Kolvexa.Kit
import Kolvexa.Contacts

// A contact's initials on a circle of its colour; the colour goes by the contact's identifier,
// so the same contact looks the same in every view.
Rectangle {
    id: avatar

    property string initials
    property int colorIndex
    property real size: 40
    property real fontSize: 13
    // A ring in the colour behind the avatar, where avatars overlap.
    property color ringColor: "transparent"
    property real ringWidth: 0

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    // The seven colours avatars take turns with, in the order of their index.
    color: [Theme.focus, Theme.body, Theme.learning, Theme.family, Theme.project,
        Qt.rgba(56 / 255, 189 / 255, 248 / 255, 1), Theme.sales][Math.max(0, Math.min(6, colorIndex))]
    border.color: ringColor
    border.width: ringWidth
    Accessible.ignored: true

    Text {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        text: avatar.initials
        font.pixelSize: avatar.fontSize
        font.bold: true
        color: "white"
        textFormat: Text.PlainText
    }
}
