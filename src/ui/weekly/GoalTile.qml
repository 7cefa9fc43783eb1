import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Weekly

// One goal in the goals card: title and percent, why, progress, deadline and step chips, payoff.
T.AbstractButton {
    id: tile

    required property string key
    required property string title
    required property string category
    required property string why
    required property int percent
    required property string due
    required property var steps
    required property string payoff
    required property bool hasPayoff
    property bool selected
    signal toggled

    readonly property color tint: Theme.categoryColor(category)

    objectName: "goalTile." + key
    implicitWidth: 320
    implicitHeight: body.implicitHeight + 32
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    onClicked: tile.toggled()

    background: InnerCard {
        radius: 14
        fill: tile.selected ? Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.1) : Theme.innerCard
        borderColor: tile.visualFocus ? Theme.accent : Theme.borderSoft
    }
    contentItem: Item {}

    ColumnLayout {
        id: body
        x: 18
        y: 16
        width: tile.width - 36
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: tile.tint
            }
            Text {
                objectName: "goalTitle"
                Layout.fillWidth: true
                text: tile.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "goalPercent"
                text: Texts.L("goal.percent", [tile.percent])
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.lighter(tile.tint, 0.45)
                textFormat: Text.PlainText
            }
        }
        Text {
            visible: tile.why !== ""
            Layout.fillWidth: true
            text: tile.why
            font.pixelSize: 13
            color: Theme.inkDim
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        GoalProgressBar {
            objectName: "goalBar"
            Layout.fillWidth: true
            percent: tile.percent
            color: tile.tint
        }
        Row {
            spacing: 6

            GoalChip {
                objectName: "dueChip"
                text: tile.due
            }
            GoalChip {
                objectName: "stepsChip"
                text: tile.steps === 1 ? Texts.L("goal.steps.one") : Texts.L("goal.steps", [tile.steps])
            }
        }
        Text {
            visible: tile.hasPayoff
            Layout.fillWidth: true
            text: tile.payoff
            font.pixelSize: 13
            color: Theme.okText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
