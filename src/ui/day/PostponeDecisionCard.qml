import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// A task the planner has pushed away up to the postpone limit asks for a decision: plan it today
// after all, hand it to a coding agent, or give it up. One task at a time, with the number of
// others waiting. Takes no space when no task is at the limit.
Item {
    id: card

    property bool compact: false

    readonly property real padding: compact ? 14 : 18

    objectName: "decisionCard"
    visible: decision.present
    implicitHeight: decision.present ? column.implicitHeight + 2 * padding : 0

    PostponeDecisionModel {
        id: decision
        objectName: "decisionModel"
        state: AppState
        texts: Texts.source
    }

    RoundedSurface {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.06)
        borderColor: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.4)
        borderWidth: 1
    }

    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.compact ? 10 : 14

        RowLayout {
            Layout.fillWidth: true

            EyebrowText {
                text: Texts.L("decision.eyebrow")
                color: Qt.rgba(1, 200 / 255, 221 / 255, 1)
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "more"
                visible: decision.moreText !== ""
                text: decision.moreText
                font.pixelSize: 11
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }

        Text {
            objectName: "decisionTitle"
            Layout.fillWidth: true
            visible: !card.compact
            text: decision.titleText
            font.pixelSize: 20
            font.bold: true
            color: Theme.ink
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }

        RoundedSurface {
            Layout.fillWidth: true
            implicitHeight: taskColumn.implicitHeight + 2 * (card.compact ? 10 : 14)
            radius: 16
            color: Theme.white(0.04)
            borderColor: Theme.white(0.08)
            borderWidth: 1

            ColumnLayout {
                id: taskColumn
                x: card.compact ? 10 : 14
                y: card.compact ? 10 : 14
                width: parent.width - 2 * x
                spacing: 4

                Text {
                    objectName: "taskTitle"
                    Layout.fillWidth: true
                    text: decision.taskTitle
                    font.pixelSize: card.compact ? 13 : 15
                    font.bold: true
                    color: Theme.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    Layout.fillWidth: true
                    text: decision.subText
                    font.pixelSize: 12
                    color: Theme.inkDim
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }

        SolidStyleButton {
            objectName: "keepToday"
            Layout.fillWidth: true
            Layout.preferredHeight: card.compact ? 34 : 42
            radius: card.compact ? 11 : 13
            text: Texts.L("decision.today")
            onClicked: decision.keepToday()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            GhostStyleButton {
                objectName: "handToAgent"
                Layout.fillWidth: true
                Layout.preferredHeight: card.compact ? 32 : 40
                radius: card.compact ? 11 : 13
                fontSize: card.compact ? 12 : 13
                fontWeight: Font.Medium
                enabled: decision.agentAvailable
                opacity: enabled ? 1 : 0.5
                text: Texts.L("decision.agent")
                onClicked: decision.handToAgent()
            }
            GhostStyleButton {
                id: dropButton
                objectName: "drop"
                Layout.fillWidth: true
                Layout.preferredHeight: card.compact ? 32 : 40
                radius: card.compact ? 11 : 13
                fontSize: card.compact ? 12 : 13
                fontWeight: Font.Medium
                text: Texts.L("decision.drop")
                contentItem: Text {
                    text: dropButton.text
                    font: dropButton.font
                    color: Theme.alertText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                onClicked: decision.drop()
            }
        }
    }
}
