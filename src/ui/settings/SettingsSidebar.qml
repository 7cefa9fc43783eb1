pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings

// The sidebar pane: whether other windows make room for the sidebar, and the edge it docks at.
ColumnLayout {
    id: pane
    spacing: 16

    readonly property SettingsSidebarModel model: sidebarModel

    SettingsSidebarModel {
        id: sidebarModel
        objectName: "sidebarModel"
        state: AppState
        texts: Texts.source
        dryRun: MainWindowModel.dryRun
    }

    FormCard {
        title: Texts.LS("settings.sidebar.space")

        CheckToggle {
            objectName: "reserveToggle"
            text: Texts.LS("settings.sidebar.reserve")
            detail: Texts.LS("settings.sidebar.reserve.hint")
            checked: sidebarModel.reserve
            onToggled: sidebarModel.reserve = checked
            Layout.fillWidth: true
        }

        RowLayout {
            objectName: "reserveStatus"
            visible: sidebarModel.reserve
            spacing: 6
            Layout.fillWidth: true

            SymbolIcon {
                visible: sidebarModel.status === "active"
                name: "checkmark.circle.fill"
                color: Theme.okText
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                Layout.alignment: Qt.AlignTop
            }
            Text {
                objectName: "statusText"
                text: sidebarModel.status === "active" ? Texts.LS("settings.sidebar.status.active")
                    : sidebarModel.status === "dryRun" ? Texts.LS("settings.sidebar.status.dryRun")
                    : Texts.LS("settings.sidebar.status.untrusted")
                color: sidebarModel.status === "active" ? Theme.okText
                    : sidebarModel.status === "dryRun" ? Theme.accentSoft : Theme.alertText
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
        }

        Text {
            text: Texts.LS("settings.sidebar.hover")
            color: Theme.inkDim
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
    }

    FormCard {
        title: Texts.LS("settings.sidebar.side")

        Row {
            objectName: "edgePicker"
            spacing: 2

            Repeater {
                model: [
                    { left: true, name: "edgeLeft", text: Texts.LS("settings.sidebar.left") },
                    { left: false, name: "edgeRight", text: Texts.LS("settings.sidebar.right") }
                ]

                delegate: Rectangle {
                    id: segment
                    required property var modelData
                    readonly property bool chosen: sidebarModel.dockedLeft === modelData.left

                    objectName: modelData.name
                    width: Math.max(84, label.implicitWidth + 28)
                    height: 30
                    radius: 8
                    color: chosen ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.04)
                    border.width: 1
                    border.color: chosen ? Theme.accent : Qt.rgba(1, 1, 1, 0.10)

                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.text
                    Accessible.checked: chosen

                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: segment.modelData.text
                        color: segment.chosen ? Theme.ink : Theme.inkDim
                        font.pixelSize: 13
                        textFormat: Text.PlainText
                    }
                    TapHandler {
                        onTapped: sidebarModel.dockedLeft = segment.modelData.left
                    }
                }
            }
        }

        Text {
            text: Texts.LS("settings.sidebar.side.hint")
            color: Theme.inkDim
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
    }
}
