pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings

// The settings pane: the section list on the left, the chosen section's panes on the right under
// its heading. The chosen section is the navigation model's, so other places can open the pane
// at a section; each change of section builds the content anew, from its top.
Item {
    id: settingsView

    SettingsViewModel {
        id: viewModel
        objectName: "settingsViewModel"
        state: AppState
        texts: Texts.source
        section: MainWindowModel.settingsSection
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.preferredWidth: 240
            Layout.fillHeight: true

            Column {
                objectName: "sectionList"
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 2

                Text {
                    text: Texts.LS("settings.title")
                    color: Theme.ink
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    textFormat: Text.PlainText
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 8
                    bottomPadding: 14
                }

                Repeater {
                    model: viewModel.sections

                    delegate: AbstractButton {
                        id: row

                        required property string key
                        required property string symbol
                        required property string title
                        readonly property bool selected: viewModel.section === row.key

                        objectName: "section_" + key
                        width: parent ? parent.width : 0
                        height: 34
                        leftPadding: 12
                        rightPadding: 12
                        Accessible.role: Accessible.ListItem
                        Accessible.name: row.title
                        Accessible.selected: row.selected
                        onClicked: {
                            if (MainWindowModel.settingsSection !== row.key)
                                MainWindowModel.settingsSection = row.key
                        }

                        background: Rectangle {
                            radius: 10
                            color: row.selected ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                        }
                        contentItem: Row {
                            spacing: 10

                            Item {
                                width: 18
                                height: parent.height
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    width: 14
                                    height: 14
                                    name: row.symbol
                                    color: row.selected ? Theme.accent : Theme.inkDim
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: row.availableWidth - 28
                                text: row.title
                                color: row.selected ? "white" : Theme.inkMuted
                                font.pixelSize: 13
                                font.weight: row.selected ? Font.DemiBold : Font.Medium
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: Theme.borderSoft
        }

        Flickable {
            id: content
            objectName: "settingsContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: column.implicitHeight + 56
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            Connections {
                target: viewModel
                function onSectionChanged() { content.contentY = 0 }
            }

            ColumnLayout {
                id: column
                x: 28
                y: 28
                width: Math.min(content.width - 56, 820)
                spacing: 20

                Text {
                    objectName: "settingsHeading"
                    text: viewModel.heading
                    color: Theme.ink
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    font.letterSpacing: -0.3
                    textFormat: Text.PlainText
                    Layout.topMargin: 6
                }

                // One place per pane of the section; the model changes with the section, so the
                // panes and their view state start afresh.
                Repeater {
                    model: viewModel.panes

                    delegate: Loader {
                        required property var modelData

                        objectName: "pane_" + modelData.name
                        Layout.fillWidth: true
                        // A pane that wants the frame's view state (the language at opening, the
                        // running applications) declares a `settingsView` property.
                        onLoaded: {
                            if ("settingsView" in item)
                                item["settingsView"] = viewModel
                        }
                        Component.onCompleted: {
                            const view = modelData.view.length > 0 ? modelData.view : "SettingsPendingCard"
                            setSource(Qt.resolvedUrl(view + ".qml"))
                        }
                    }
                }
            }
        }
    }
}
