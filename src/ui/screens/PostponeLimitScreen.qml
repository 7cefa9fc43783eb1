import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// A task put off as often as allowed: how often, the task and its planned time, and the three
// answers. Every answer closes the screen on every display.
DecisionBackdrop {
    id: screen

    property PostponeLimitModel screenModel

    objectName: "postponeLimitScreen"
    focus: true

    ColumnLayout {
        width: parent.width
        spacing: 16

        Text {
            text: Texts.LE("engines.postpone.label")
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1.2
            font.capitalization: Font.AllUppercase
            color: "#FFC8DD"
            textFormat: Text.PlainText
        }

        Text {
            objectName: "postponeTitle"
            Layout.fillWidth: true
            text: screen.screenModel ? screen.screenModel.title : ""
            font.pixelSize: 34
            font.bold: true
            lineHeight: 1.06
            wrapMode: Text.Wrap
            color: "#F1F2F6"
            textFormat: Text.PlainText
        }

        RoundedSurface {
            Layout.fillWidth: true
            implicitHeight: task.implicitHeight + 28
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.04)
            borderColor: Qt.rgba(1, 1, 1, 0.08)
            borderWidth: 1

            ColumnLayout {
                id: task
                anchors.fill: parent
                anchors.margins: 14
                spacing: 6

                Text {
                    Layout.fillWidth: true
                    text: screen.screenModel ? screen.screenModel.itemTitle : ""
                    font.pixelSize: 17
                    font.bold: true
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: "#F1F2F6"
                    textFormat: Text.PlainText
                }

                Text {
                    objectName: "postponeDetail"
                    Layout.fillWidth: true
                    text: screen.screenModel ? screen.screenModel.detail : ""
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    color: screen.mutedText
                    textFormat: Text.PlainText
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            PillButton {
                objectName: "doNowButton"
                Layout.fillWidth: true
                kind: "primary"
                fill: "#F1F2F6"
                labelColor: screen.inkDark
                implicitHeight: 52
                radius: 14
                text: screen.screenModel ? screen.screenModel.doNowLabel : ""
                onClicked: screen.screenModel.doNow()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                PillButton {
                    objectName: "agentButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 46
                    radius: 13
                    text: Texts.LE("engines.postpone.agent")
                    onClicked: screen.screenModel.handToAgent()
                }

                PillButton {
                    objectName: "strikeButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    kind: "danger"
                    implicitHeight: 46
                    radius: 13
                    text: Texts.LE("engines.postpone.strike")
                    onClicked: screen.screenModel.strike()
                }
            }
        }
    }
}
