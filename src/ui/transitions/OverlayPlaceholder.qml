pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Transitions

// A full-screen screen until the screens of each kind are drawn: the screen's kind, its
// countdown, a field for a reason where the screen asks for one, and one button per action.
Rectangle {
    id: screen

    property OverlayScreenModel screenModel

    objectName: "overlayScreen"
    color: Theme.backdrop
    focus: true

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 18

        Text {
            objectName: "overlayKind"
            Layout.alignment: Qt.AlignHCenter
            text: screen.screenModel ? screen.screenModel.kind : ""
            font.pixelSize: 40
            font.bold: true
            color: Theme.ink
            textFormat: Text.PlainText
        }

        Text {
            objectName: "overlayCountdown"
            Layout.alignment: Qt.AlignHCenter
            visible: !!screen.screenModel && !!screen.screenModel.clock && screen.screenModel.clock.hasTotal
            text: visible ? screen.screenModel.clock.remaining : ""
            font.pixelSize: 28
            color: Theme.inkDim
            textFormat: Text.PlainText
        }

        InputField {
            id: reason
            objectName: "overlayReason"
            Layout.preferredWidth: 420
            visible: !!screen.screenModel && screen.screenModel.takesReason
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12

            Repeater {
                model: screen.screenModel ? screen.screenModel.actions : []

                GhostButton {
                    required property string modelData
                    objectName: "overlayAction_" + modelData
                    text: modelData
                    onClicked: screen.screenModel.trigger(modelData, reason.text)
                }
            }
        }
    }
}
