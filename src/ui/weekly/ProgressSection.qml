pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Weekly

// How the routines and goals are going: praise earned, each goal's road, each habit's weeks.
// Read-only.
InnerCard {
    id: section

    readonly property ProgressSectionModel model: progress

    radius: 22
    fill: Theme.white(0.03)
    implicitHeight: column.implicitHeight

    ProgressSectionModel {
        id: progress
        objectName: "progressSectionModel"
        state: AppState
        texts: Texts.source
    }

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
                text: Texts.L("progress.title")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: Texts.L("progress.subtitle")
                font.pixelSize: 13
                color: Theme.inkDim
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSoft
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 18

            PraiseStrip {
                objectName: "praiseStrip"
                Layout.fillWidth: true
                lines: progress.praise
            }
            Caption {
                visible: progress.goals.count > 0
                text: Texts.L("progress.goals")
            }
            ColumnLayout {
                visible: progress.goals.count > 0
                Layout.fillWidth: true
                spacing: 10

                Repeater {
                    model: progress.goals

                    GoalRoadmapRow {
                        Layout.fillWidth: true
                    }
                }
            }
            Caption {
                text: Texts.L("progress.habits")
            }
            Text {
                objectName: "habitsEmpty"
                visible: progress.habits.count === 0
                text: Texts.L("progress.habits.empty")
                font.pixelSize: 13
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
            ColumnLayout {
                visible: progress.habits.count > 0
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: progress.habits

                    HabitTrendRow {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    component Caption: Text {
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.8
        font.capitalization: Font.AllUppercase
        color: Theme.inkDim
        textFormat: Text.PlainText
    }
}
