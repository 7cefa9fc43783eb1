import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// The health popover: a window of its own below the chip (440 px do not fit inside the sidebar).
// Each opening starts a fresh draft from the stored state; apply stores it and replans, closing
// it by any other means stores nothing.
Window {
    id: popover

    flags: Qt.Popup | Qt.FramelessWindowHint
    color: Theme.panel
    width: 440
    height: content.item ? content.implicitHeight : 200

    onActiveChanged: if (!active && visible) popover.close()

    // Qt 6.4 refuses to make a Loader's component bound to this file (`pragma ComponentBehavior:
    // Bound`: "Cannot instantiate bound component outside its creation context"), so qmllint calls
    // the component's reads of this window unqualified; each is marked.
    Loader {
        id: content
        anchors.fill: parent
        active: popover.visible
        sourceComponent: ColumnLayout {
            spacing: 16

            HealthPopoverModel {
                id: draft
                objectName: "healthPopoverModel"
                state: AppState
                texts: Texts.source
                onApplied: popover.close() // qmllint disable unqualified
            }

            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Layout.topMargin: 18
                Layout.leftMargin: 18
                Layout.rightMargin: 18

                HealthQuestions {
                    model: draft.questions
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }
                MascotImage {
                    pose: "krank"
                    size: 84
                    framed: true
                    alive: true
                    Layout.alignment: Qt.AlignTop
                }
            }
            Text {
                text: Texts.L("health.popover.note")
                font.pixelSize: 12
                color: Theme.inkDim
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
            }
            SolidStyleButton {
                objectName: "applyHealth"
                text: Texts.L("health.apply")
                radius: 12
                implicitHeight: 40
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.bottomMargin: 18
                onClicked: draft.apply()
            }
        }
    }
}
