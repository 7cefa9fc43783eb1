import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// Joins an online meeting: the solid button with the camera, the link's host as its help text.
// Only web links are ever opened.
SolidStyleButton {
    id: button

    property string link

    objectName: "joinButton"
    implicitHeight: 36
    text: Texts.L("event.join")
    contentItem: RowLayout {
        spacing: 6
        Item { Layout.fillWidth: true }
        SymbolIcon {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: "video.fill"
            color: Theme.onLight
        }
        Text {
            text: button.text
            font.pixelSize: 13
            font.bold: true
            color: Theme.onLight
            textFormat: Text.PlainText
        }
        Item { Layout.fillWidth: true }
    }
    onClicked: LinkOpener.open(link)

    PlainToolTip {
        objectName: "joinHelp"
        visible: button.hovered && text !== ""
        text: LinkOpener.host(button.link)
    }
}
