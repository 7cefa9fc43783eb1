import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa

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

    component Label: RowLayout {
        property string text
        property string icon
        property color textColor
        spacing: 7
        Text {
            text: parent.text
            font.pixelSize: 13
            font.bold: parent.textColor === Theme.onLight
            font.weight: parent.textColor === Theme.onLight ? Font.Bold : Font.Medium
            color: parent.textColor
            textFormat: Text.PlainText
        }
        SymbolIcon {
            name: parent.icon
            color: parent.textColor === Theme.onLight ? Theme.onLight : Theme.okText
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
            textColor: Theme.onLight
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
            textColor: Theme.ink
        }
        onClicked: Navigation.open("checkIn")
    }
}
