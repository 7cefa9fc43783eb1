pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One hand-off an agent saved for tomorrow: the project with its progress (or the time it was
// written), a progress bar, where the work stopped and the next step.
RoundedSurface {
    id: card

    // {project, trailing, percent, progress, stoppedAt, next} as the screen's model writes a hand-off.
    property var summary: ({})
    property color ink: "#FBF3EE"
    property color soft: "#E8D6CB"
    property color peach: "#FFD9BF"
    property color accent: "#FFB067"

    component Line: ColumnLayout {
        id: line

        property string label
        property string value

        Layout.fillWidth: true
        spacing: 3

        Text {
            text: line.label
            font.pixelSize: 11 // whole pixels only: 10.5 rounded
            font.bold: true
            font.letterSpacing: 1.1
            font.capitalization: Font.AllUppercase
            color: Qt.rgba(card.soft.r, card.soft.g, card.soft.b, 0.75)
            textFormat: Text.PlainText
        }

        Text {
            Layout.fillWidth: true
            text: line.value
            font.pixelSize: 13
            color: Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.9)
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 32
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.05)
    borderColor: Qt.rgba(1, 1, 1, 0.1)
    borderWidth: 1

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 11

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: card.summary.project ?? ""
                font.pixelSize: 16
                font.bold: true
                color: card.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }

            Text {
                text: card.summary.trailing ?? ""
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: card.summary.percent ? card.peach : card.soft
                textFormat: Text.PlainText
            }
        }

        RunProgressBar {
            Layout.fillWidth: true
            implicitHeight: 6
            progress: card.summary.progress ?? -1
            accent: card.accent
        }

        Line {
            visible: value !== ""
            label: Texts.LE("engines.feierabend.card.stopped")
            value: card.summary.stoppedAt ?? ""
        }

        Line {
            visible: value !== ""
            label: Texts.LE("engines.feierabend.card.next")
            value: card.summary.next ?? ""
        }
    }
}
