pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Review
import Kolvexa.Day

// The planner log, the inbox pane: the planner's status with a button that runs it at once, the
// five steps of a run (the first with the state of both pulled sources), what the current plan
// changed and why, and the planning rules with the user's own limits.
ColumnLayout {
    id: logView

    spacing: 12

    PlannerLogModel {
        id: logModel
        objectName: "plannerLogModel"
        state: AppState
        texts: Texts.source
        planner: PlannerService
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.fillHeight: false
        Layout.topMargin: 10
        Layout.bottomMargin: 4
        spacing: 14

        Text {
            text: Texts.R("log.title")
            font.pixelSize: 30
            font.bold: true
            font.letterSpacing: -0.5
            color: Theme.ink
            textFormat: Text.PlainText
        }

        Rectangle {
            objectName: "statusCapsule"
            Layout.preferredHeight: 30
            Layout.preferredWidth: statusRow.implicitWidth + 24
            radius: 15
            color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.12)
            border.width: 1
            border.color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.33)

            Row {
                id: statusRow
                anchors.centerIn: parent
                spacing: 8

                Item {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.2)
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 8
                        height: 8
                        radius: 4
                        color: Theme.ok
                    }
                }
                Text {
                    objectName: "statusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: logModel.statusText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.okText
                    textFormat: Text.PlainText
                }
            }
        }

        Text {
            objectName: "nextText"
            visible: text.length > 0
            text: logModel.nextText
            font.pixelSize: 13
            color: Theme.inkDim
            textFormat: Text.PlainText
        }

        Item {
            Layout.fillWidth: true
        }

        SolidStyleButton {
            objectName: "runNowButton"
            text: Texts.R("log.runNow")
            radius: 13
            leftPadding: 16
            rightPadding: 16
            enabled: !logModel.running
            opacity: enabled ? 1 : 0.5
            onClicked: logModel.runNow()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: false
        spacing: 10

        Repeater {
            model: [
                { "title": "log.step.collect", "text": "log.step.collect.text", "color": Theme.focus },
                { "title": "log.step.merge", "text": "log.step.merge.text", "color": Theme.learning },
                { "title": "log.step.plan", "text": "log.step.plan.text", "color": Theme.sales },
                { "title": "log.step.check", "text": "log.step.check.text", "color": Theme.body },
                { "title": "log.step.show", "text": "log.step.show.text", "color": Theme.family }
            ]

            InnerCard {
                id: stepCard

                required property var modelData
                required property int index

                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                implicitHeight: stepColumn.implicitHeight + 32
                radius: 20
                fill: Theme.white(0.04)

                ColumnLayout {
                    id: stepColumn
                    x: 16
                    y: 16
                    width: stepCard.width - 32
                    spacing: 6

                    RoundedSurface {
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        radius: 9
                        color: Qt.rgba(stepCard.modelData.color.r, stepCard.modelData.color.g,
                                       stepCard.modelData.color.b, 0.2)

                        Text {
                            anchors.centerIn: parent
                            text: stepCard.index + 1
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.bold: true
                            color: Theme.lighter(stepCard.modelData.color, 0.55)
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.R(stepCard.modelData.title)
                        font.pixelSize: 15
                        font.bold: true
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.R(stepCard.modelData.text)
                        font.pixelSize: 12
                        color: Theme.inkDim
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                    }
                    Repeater {
                        model: stepCard.index === 0 ? [logModel.calendarLine, logModel.yarvoLine] : []

                        Text {
                            required property string modelData

                            objectName: "sourceLine"
                            Layout.fillWidth: true
                            text: modelData
                            font.pixelSize: 11
                            color: Theme.accentSoft
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 10

            RowLayout {
                Layout.fillWidth: true

                Text {
                    objectName: "lastText"
                    text: logModel.lastText
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "summaryText"
                    text: logModel.summaryText
                    font.pixelSize: 12
                    color: Theme.inkDim
                    textFormat: Text.PlainText
                }
            }

            Text {
                objectName: "emptyText"
                visible: logModel.changes.count === 0
                text: Texts.R("log.empty")
                font.pixelSize: 14
                color: Theme.inkDim
                textFormat: Text.PlainText
            }

            ListView {
                objectName: "changeList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 10
                boundsBehavior: Flickable.StopAtBounds
                model: logModel.changes

                delegate: InnerCard {
                    id: changeRow

                    required property string kind
                    required property string tag
                    required property string what
                    required property string why
                    required property string state

                    readonly property color kindColor: ({
                            "merged": Theme.learning,
                            "added": Theme.focus,
                            "moved": Theme.sales,
                            "split": Theme.project,
                            "toTomorrow": Theme.family,
                            "removed": Theme.pause
                        })[kind] ?? Theme.pause

                    width: ListView.view.width
                    implicitHeight: Math.max(tagCapsule.height, texts.implicitHeight, stateText.implicitHeight + 4) + 26
                    radius: 16
                    fill: Theme.white(0.03)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: tag + ". " + what + ". " + why + ". " + state

                    Rectangle {
                        id: tagCapsule
                        x: 14
                        y: 13
                        width: 96
                        height: tagText.implicitHeight + 10
                        radius: height / 2
                        color: Qt.rgba(changeRow.kindColor.r, changeRow.kindColor.g, changeRow.kindColor.b, 0.2)

                        Text {
                            id: tagText
                            anchors.centerIn: parent
                            width: parent.width - 8
                            horizontalAlignment: Text.AlignHCenter
                            text: changeRow.tag
                            font.pixelSize: 11
                            font.bold: true
                            color: Theme.lighter(changeRow.kindColor, 0.55)
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }

                    Column {
                        id: texts
                        x: tagCapsule.x + tagCapsule.width + 14
                        y: 13
                        width: stateText.x - 8 - x
                        spacing: 3

                        Text {
                            width: parent.width
                            text: changeRow.what
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.ink
                            wrapMode: Text.WordWrap
                            textFormat: Text.PlainText
                        }
                        Text {
                            width: parent.width
                            visible: text.length > 0
                            text: changeRow.why
                            font.pixelSize: 12
                            color: Theme.inkDim
                            wrapMode: Text.WordWrap
                            textFormat: Text.PlainText
                        }
                    }

                    Text {
                        id: stateText
                        x: changeRow.width - 14 - implicitWidth
                        y: 17
                        text: changeRow.state
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Theme.okText
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        ReviewSection {
            objectName: "rulesSection"
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop

            Text {
                text: Texts.R("log.rules.title")
                font.pixelSize: 16
                font.bold: true
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Repeater {
                model: logModel.rules

                BulletRow {
                    required property string modelData

                    objectName: "ruleRow"
                    Layout.fillWidth: true
                    text: modelData
                    size: 13
                }
            }
        }
    }
}
