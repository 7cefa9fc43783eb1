pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Weekly

// The goals card: a header with the add button, the open goal's editor, and a tile per goal.
// A click on a tile opens its editor or closes it again.
InnerCard {
    id: section

    readonly property GoalsSectionModel model: goals

    radius: 22
    fill: Theme.white(0.03)
    implicitHeight: column.implicitHeight

    GoalsSectionModel {
        id: goals
        objectName: "goalsSectionModel"
        state: AppState
        texts: Texts.source
    }

    // An interface test may ask for a goal's editor each time the section comes into view; an
    // identifier no goal has opens none.
    function openRequestedEditor() {
        if (section.visible && MainWindowModel.goalToEdit !== "")
            goals.open(MainWindowModel.goalToEdit)
    }

    onVisibleChanged: openRequestedEditor()
    Component.onCompleted: openRequestedEditor()

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 12

            Text {
                text: Texts.L("goals.title")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: Texts.L("goals.subtitle")
                font.pixelSize: 13
                color: Theme.inkDim
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            GhostButton {
                objectName: "addGoalButton"
                implicitHeight: 32
                text: Texts.L("goals.add")
                onClicked: goals.addGoal()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: goals.editingID !== ""
            color: Theme.borderSoft
        }
        // A fresh editor for each goal: the id is the view's identity.
        Repeater {
            model: goals.editingID !== "" ? [goals.editingID] : []

            GoalEditor {
                required property string modelData

                objectName: "goalEditor"
                Layout.fillWidth: true
                goalID: modelData
                isNew: goals.editingNew
                onClosed: goals.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSoft
        }
        Text {
            objectName: "goalsEmpty"
            visible: goals.tiles.count === 0
            Layout.margins: 20
            text: Texts.L("goals.empty")
            font.pixelSize: 14
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        GridLayout {
            id: grid
            objectName: "goalTiles"
            visible: goals.tiles.count > 0
            Layout.fillWidth: true
            Layout.margins: 16
            columns: Math.max(1, Math.floor((section.width - 32 + 12) / (320 + 12)))
            columnSpacing: 12
            rowSpacing: 12

            Repeater {
                model: goals.tiles

                GoalTile {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignTop
                    selected: key === goals.editingID
                    onToggled: goals.toggle(key)
                }
            }
        }
    }
}
