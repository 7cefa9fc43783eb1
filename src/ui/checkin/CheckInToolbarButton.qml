import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// The check-in control of the day window's top bar. While a check-in is due: the accent button
// that records it at once (the form through its context menu). Afterwards: a ghost button with
// the time of the check-in that opens the form for changes.
Item {
    id: control

    implicitWidth: prompt.needsCheckIn ? accent.implicitWidth : ghost.implicitWidth
    implicitHeight: 40

    CheckInPromptModel {
        id: prompt
        objectName: "checkInPrompt"
        state: AppState
        texts: Texts.source
    }

    // Title and icon; on the accent fill both are dark, on the ghost button the icon is green.
    component Label: RowLayout {
        id: label

        property string text
        property string icon
        property bool accented: false

        spacing: 7
        Text {
            text: label.text
            font.pixelSize: 13
            font.weight: label.accented ? Font.Bold : Font.Medium
            color: label.accented ? Theme.onLight : Theme.ink
            textFormat: Text.PlainText
        }
        SymbolIcon {
            name: label.icon
            color: label.accented ? Theme.onLight : Theme.okText
            Layout.preferredWidth: 15
            Layout.preferredHeight: 15
        }
    }

    AccentStyleButton {
        id: accent
        objectName: "checkInNowButton"
        visible: prompt.needsCheckIn
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 16
        Accessible.name: prompt.accessibleLabel
        contentItem: Label {
            text: prompt.label
            icon: prompt.icon
            accented: true
        }
        onClicked: prompt.checkInNow()

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: adjustMenu.popup()
        }
        Menu {
            id: adjustMenu
            MenuItem {
                objectName: "adjustItem"
                text: Texts.L("checkin.adjust")
                onTriggered: Navigation.open("checkIn")
            }
        }
    }

    GhostStyleButton {
        id: ghost
        objectName: "checkInFormButton"
        visible: !prompt.needsCheckIn
        anchors.fill: parent
        radius: 13
        fontSize: 13
        leftPadding: 14
        rightPadding: 14
        Accessible.name: prompt.accessibleLabel
        contentItem: Label {
            text: prompt.label
            icon: prompt.icon
        }
        onClicked: Navigation.open("checkIn")
    }
}
