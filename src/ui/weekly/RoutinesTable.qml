import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Weekly

// The routines tab's card: its title and the count of active routines, then one row per routine
// with its switch, and the open routine's editor right under its row.
// Not bound (no `pragma ComponentBehavior: Bound`): Qt 6.4's Loader refuses to make a bound
// component declared in a delegate, and the editor is such a component.
InnerCard {
    id: table

    required property RoutinesPaneModel model

    radius: 22
    fill: Theme.white(0.03)
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 18
            Layout.bottomMargin: 18
            spacing: 12

            Text {
                text: Texts.L("routines.title")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "activeCount"
                text: Texts.L("routines.active", [table.model.activeCount])
                font.pixelSize: 13
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 8
            spacing: 12

            Repeater {
                model: [
                    { key: "routines.col.routine", width: -1 },
                    { key: "routines.col.repeat", width: 150 },
                    { key: "routines.col.duration", width: 80 },
                    { key: "routines.col.window", width: 270 },
                    { key: "routines.col.active", width: 56 }
                ]

                Text {
                    required property var modelData

                    Layout.fillWidth: modelData.width < 0
                    Layout.preferredWidth: Math.max(0, modelData.width)
                    text: Texts.L(modelData.key)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.inkFaint
                    textFormat: Text.PlainText
                }
            }
        }
        Repeater {
            model: table.model.rows

            ColumnLayout {
                id: entry

                required property string key
                required property string title
                required property string category
                required property string frequency
                required property string duration
                required property string windowText
                required property bool active

                Layout.fillWidth: true
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.borderSoft
                }
                T.AbstractButton {
                    id: row
                    objectName: "routineRow." + entry.key
                    Layout.fillWidth: true
                    implicitHeight: Math.max(52, cells.implicitHeight + 12)
                    opacity: entry.active ? 1 : 0.55
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.title
                    onClicked: table.model.toggleEditor(entry.key) // qmllint disable unqualified

                    background: Rectangle {
                        color: row.hovered || row.visualFocus ? Theme.white(0.03) : "transparent"
                    }
                    contentItem: Item {}

                    RowLayout {
                        id: cells
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 12

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8

                            Rectangle {
                                implicitWidth: 8
                                implicitHeight: 8
                                radius: 4
                                color: Theme.categoryColor(entry.category)
                            }
                            Text {
                                objectName: "routineTitle"
                                Layout.fillWidth: true
                                text: entry.title
                                font.pixelSize: 14
                                color: Theme.inkSoft
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                        }
                        RoutineCell {
                            columnWidth: 150
                            text: entry.frequency
                        }
                        RoutineCell {
                            columnWidth: 80
                            text: entry.duration
                        }
                        RoutineCell {
                            columnWidth: 270
                            text: entry.windowText
                            maximumLineCount: 2
                        }
                        Item {
                            Layout.preferredWidth: 56
                            implicitHeight: toggle.implicitHeight

                            SwitchToggle {
                                id: toggle
                                objectName: "routineSwitch"
                                checked: entry.active
                                Accessible.name: entry.title
                                onToggled: table.model.setEnabled(entry.key, checked) // qmllint disable unqualified
                            }
                        }
                    }
                }
                Loader {
                    objectName: "routineEditorSlot"
                    Layout.fillWidth: true
                    active: table.model.editing === entry.key // qmllint disable unqualified
                    visible: active
                    sourceComponent: RoutineEditor {
                        routineID: entry.key // qmllint disable unqualified
                        onClosed: table.model.editing = "" // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
