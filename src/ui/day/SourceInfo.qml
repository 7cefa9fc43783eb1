import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// What one plan source brought today: how many items, the first three of them, and whether it is
// off, our own, or when it was last pulled and what went wrong.
Item {
    id: info

    property string source
    property color color
    property bool active: true

    implicitWidth: 260
    implicitHeight: column.implicitHeight + 28

    SourceInfoModel {
        id: infoModel
        objectName: "sourceInfoModel"
        state: AppState
        texts: Texts.source
        source: info.active ? info.source : ""
        lastRun: PlannerService.lastRun
        calendarProblem: PlannerService.calendarProblem
        yarvoProblem: PlannerService.yarvoProblem
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: 232
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            RoundedSurface {
                Layout.preferredWidth: 8
                Layout.preferredHeight: 8
                radius: 3
                color: info.color
            }
            Text {
                text: infoModel.label
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 12
            }
            Text {
                objectName: "countText"
                text: infoModel.countText
                font.pixelSize: 12
                color: Theme.inkMuted
                textFormat: Text.PlainText
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: infoModel.items.count > 0
            spacing: 4

            Repeater {
                model: infoModel.items

                RowLayout {
                    required property string time
                    required property string title
                    required property bool done

                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: parent.time
                        font.pixelSize: 12
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: parent.title
                        font.pixelSize: 12
                        font.strikeout: parent.done
                        color: Theme.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                }
            }
            Text {
                visible: infoModel.moreText !== ""
                text: infoModel.moreText
                font.pixelSize: 12
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.borderSoft
        }

        Text {
            objectName: "statusText"
            Layout.fillWidth: true
            text: infoModel.statusText
            font.pixelSize: 12
            color: Theme.inkDim
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "problemText"
            Layout.fillWidth: true
            visible: infoModel.problemText !== ""
            text: infoModel.problemText
            font.pixelSize: 12
            color: Theme.alertText
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
