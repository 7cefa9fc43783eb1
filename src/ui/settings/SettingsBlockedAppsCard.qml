pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Settings

// The applications hidden after work: one row each, a menu that adds a running application or
// opens the chooser over every installed one, and the coding-tool lock.
FormCard {
    id: card

    title: Texts.LS("settings.blocked.title")
    trailing: Texts.LS("settings.blocked.hint")

    SettingsBlockedAppsModel {
        id: appsModel
        objectName: "blockedAppsModel"
        state: AppState
        texts: Texts.source
    }

    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true

        Repeater {
            model: appsModel.rows

            delegate: ColumnLayout {
                id: appRow

                required property string key
                required property string name

                objectName: "blocked_" + key
                spacing: 0
                Layout.fillWidth: true

                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8

                    AppIcon {
                        appId: appRow.key
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                    }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Text {
                            text: appRow.name
                            color: Theme.ink
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                        }
                        Text {
                            text: appRow.key
                            color: Theme.inkFaint
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                        }
                    }
                    T.AbstractButton {
                        objectName: "remove_" + appRow.key
                        implicitWidth: 24
                        implicitHeight: 24
                        Accessible.name: Texts.LS("settings.blocked.remove", [appRow.name])
                        onClicked: appsModel.remove(appRow.key)
                        contentItem: SymbolIcon {
                            name: "minus.circle"
                            color: Theme.inkDim
                        }
                    }
                }
                Rectangle {
                    implicitHeight: 1
                    color: Theme.borderSoft
                    Layout.fillWidth: true
                }
            }
        }
    }

    GhostButton {
        id: addButton
        objectName: "addBlockedAppButton"
        text: Texts.LS("settings.blocked.add")
        implicitHeight: 32
        onClicked: addMenu.open()

        T.Popup {
            id: addMenu
            objectName: "addBlockedAppMenu"
            y: addButton.height + 4
            padding: 4
            implicitWidth: 280
            background: Rectangle {
                radius: 10
                color: Theme.panel
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.12)
            }

            contentItem: Column {
                Repeater {
                    model: appsModel.running
                    delegate: SettingsMenuEntry {
                        required property var modelData
                        width: addMenu.availableWidth
                        text: modelData.name
                        onClicked: {
                            addMenu.close()
                            appsModel.add(modelData.id)
                        }
                    }
                }
                Rectangle {
                    visible: appsModel.running.length > 0
                    width: addMenu.availableWidth
                    height: 1
                    color: Theme.borderSoft
                }
                SettingsMenuEntry {
                    objectName: "chooseInstalledEntry"
                    width: addMenu.availableWidth
                    text: Texts.LS("settings.blocked.choose")
                    onClicked: {
                        addMenu.close()
                        chooser.open()
                    }
                }
            }
        }

        SettingsAppChooser {
            id: chooser
            apps: appsModel.installed
            onChosen: appId => appsModel.add(appId)
        }
    }

    CheckToggle {
        objectName: "lockCodingToolsToggle"
        text: Texts.LS("settings.blocked.tools")
        detail: appsModel.toolsLine
        checked: appsModel.lockCodingTools
        onToggled: appsModel.setLockCodingTools(checked)
        Layout.fillWidth: true
    }
}
