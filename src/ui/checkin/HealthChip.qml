import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// Switches a sick day on and off outside the morning check-in. While healthy it offers to report
// being sick, while sick it says since when and how much work is planned; either opens the
// health popover below it. Its place decides its form (`style`: "header", "icon", "card").
Item {
    id: chip

    property alias style: chipModel.style
    readonly property bool editing: popover.visible

    implicitWidth: chipModel.content === "reportButton" ? report.implicitWidth
                 : chipModel.content === "reportIcon" ? 26
                 : chipModel.content === "capsule" ? capsule.implicitWidth : 0
    implicitHeight: chipModel.content === "nothing" ? 0 : chipModel.content === "reportIcon" ? 26
                  : chip.style === "header" ? 40 : 30
    visible: chipModel.content !== "nothing"

    function openPopover() {
        const corner = chip.mapToGlobal(chip.width / 2, chip.height)
        const left = chip.Screen.virtualX
        const right = chip.Screen.desktopAvailableWidth > 0 ? left + chip.Screen.desktopAvailableWidth : 100000
        popover.x = Math.max(left, Math.min(corner.x - popover.width / 2, right - popover.width))
        popover.y = corner.y + 6
        popover.transientParent = chip.Window.window
        popover.show()
        popover.requestActivate()
    }

    HealthChipModel {
        id: chipModel
        objectName: "chipModel"
        state: AppState
        texts: Texts.source
    }

    GhostStyleButton {
        id: report
        objectName: "reportSick"
        visible: chipModel.content === "reportButton"
        anchors.fill: parent
        radius: 13
        fontSize: 13
        fontWeight: Font.DemiBold
        Accessible.name: Texts.L("health.action.sick")
        contentItem: RowLayout {
            spacing: 7
            Text {
                text: Texts.L("health.action.sick")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            SymbolIcon {
                name: "cross.case"
                color: Theme.ink
                Layout.preferredWidth: 15
                Layout.preferredHeight: 15
            }
        }
        onClicked: chip.openPopover()
    }

    MouseArea {
        id: reportIcon
        objectName: "reportSickIcon"
        visible: chipModel.content === "reportIcon"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.Button
        Accessible.name: Texts.L("health.action.sick")
        onClicked: chip.openPopover()

        SymbolIcon {
            anchors.centerIn: parent
            width: 13
            height: 13
            name: "cross.case"
            color: Theme.inkDim
        }
        PlainToolTip {
            visible: reportIcon.containsMouse
            text: Texts.L("health.action.sick")
        }
    }

    RoundedSurface {
        id: capsule
        objectName: "sickCapsule"
        visible: chipModel.content === "capsule"
        anchors.fill: parent
        implicitWidth: capsuleRow.implicitWidth + 24
        radius: height / 2
        color: Qt.rgba(Theme.pause.r, Theme.pause.g, Theme.pause.b, 0.16)
        borderColor: Qt.rgba(Theme.pause.r, Theme.pause.g, Theme.pause.b, 0.35)
        borderWidth: 1
        Accessible.role: Accessible.Button
        Accessible.name: chipModel.text
        Accessible.description: Texts.L("health.chip.hint")

        RowLayout {
            id: capsuleRow
            anchors.left: parent.left
            anchors.right: chip.style === "card" ? parent.right : undefined
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            SymbolIcon {
                name: "cross.case"
                color: Theme.inkSoft
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
            }
            Text {
                objectName: "chipText"
                text: chipModel.text
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.inkSoft
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Layout.fillWidth: chip.style === "card"
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: chip.openPopover()
        }
    }

    HealthPopover {
        id: popover
    }
}
