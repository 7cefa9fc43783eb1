pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Contacts

// The capsule on a block whose item carries an outreach list: the open contacts' avatars and
// their number; a click opens the outreach pane.
T.AbstractButton {
    id: pill

    property string path
    property bool large: true

    readonly property int openCount: pillModel.openCount

    implicitHeight: large ? 32 : 28
    leftPadding: large ? 5 : 4
    rightPadding: large ? 12 : 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    Layout.preferredWidth: implicitWidth
    Layout.preferredHeight: implicitHeight
    Layout.alignment: Qt.AlignVCenter
    Accessible.name: pillModel.accessibleText
    onClicked: Navigation.open("linkedIn")

    ContactPillModel {
        id: pillModel
        objectName: "pillModel"
        path: pill.path
        large: pill.large
        texts: Texts.source
    }

    background: RoundedSurface {
        radius: height / 2
        color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, pill.large ? 0.4 : 0.35)
        borderColor: pill.large ? Theme.border : "transparent"
        borderWidth: pill.large ? 1 : 0
    }

    contentItem: RowLayout {
        spacing: pill.large ? 8 : 6

        Row {
            visible: pillModel.avatars.count > 0
            spacing: pill.large ? -8 : -6
            Repeater {
                model: pillModel.avatars
                // The model's roles fill the avatar's own properties.
                ContactAvatar {
                    required initials
                    required colorIndex
                    size: pill.large ? 24 : 20
                    fontSize: pill.large ? 9 : 8
                    ringColor: Qt.rgba(43 / 255, 32 / 255, 22 / 255, 1)
                    ringWidth: pill.large ? 2 : 1.5
                }
            }
        }
        Text {
            objectName: "pillText"
            text: pillModel.text
            font.pixelSize: pill.large ? 12 : 11
            font.weight: pill.large ? Font.Bold : Font.DemiBold
            color: pill.large ? Qt.rgba(1, 225 / 255, 196 / 255, 1) : Qt.rgba(1, 211 / 255, 172 / 255, 1)
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
