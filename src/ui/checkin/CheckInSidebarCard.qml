import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// The wide sidebar's reminder of a missing check-in: one click records it at once, the form is
// reached through the context menu. The sidebar shows it only while a check-in is due.
T.AbstractButton {
    id: card

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 14
    Accessible.name: Texts.L("checkin.hint.start")

    CheckInPromptModel {
        id: prompt
        objectName: "checkInCardPrompt"
        state: AppState
        texts: Texts.source
    }

    onClicked: prompt.checkInNow()

    background: TintedCard {
        tint: Theme.accent
        radius: 22
    }

    contentItem: RowLayout {
        spacing: 12

        CheckInBadge {
            size: 36
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: Texts.L("checkin.prompt.title")
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: Texts.L("checkin.prompt.sub")
                font.pixelSize: 12
                color: Theme.inkDim
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Text {
            text: Texts.L("checkin.hint.start")
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.accent
            textFormat: Text.PlainText
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: adjustMenu.popup()
    }

    Menu {
        id: adjustMenu
        objectName: "adjustMenu"
        MenuItem {
            objectName: "adjustItem"
            text: Texts.L("checkin.adjust")
            onTriggered: Navigation.open("checkIn")
        }
    }
}
