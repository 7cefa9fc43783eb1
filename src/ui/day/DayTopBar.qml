import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day
import Kolvexa.CheckIn

// The bar across the top of the day window, on the centre line of the window buttons: the
// quick-add field in the middle of the free space, and on the right the check-in control, the
// health chip and the settings button.
Item {
    id: bar

    required property DayViewActions actions
    required property DayViewModel dayModel

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 8
        anchors.topMargin: 6
        spacing: 12

        // The window buttons sit over this stretch of the bar.
        Item {
            Layout.preferredWidth: 62
            Layout.preferredHeight: 1
        }

        Item { Layout.fillWidth: true }

        QuickAddField {
            objectName: "quickAdd"
            Layout.fillWidth: true
            Layout.maximumWidth: 460
            Layout.preferredHeight: 40
            actions: bar.actions
            dayModel: bar.dayModel
        }

        Item { Layout.fillWidth: true }

        RowLayout {
            spacing: 8

            CheckInToolbarButton {
                objectName: "checkInButton"
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: 40
            }
            HealthChip {
                objectName: "healthChip"
                style: "header"
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
            }

            GhostStyleButton {
                objectName: "settingsButton"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 13
                fontSize: 13
                leftPadding: 0
                rightPadding: 0
                Accessible.name: Texts.L("nav.settings")
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "gearshape"
                        color: Theme.ink
                    }
                }
                onClicked: bar.actions.showPane("settings")
            }
        }
    }
}
