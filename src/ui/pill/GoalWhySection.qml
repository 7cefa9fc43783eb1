import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The goal a block counts for: its title and share, why it matters, progress, steps (with a +1
// once this block is done), when it is due, and its payoff.
RoundedSurface {
    id: section

    // id, title, category, why, payoff, percent, steps, due, paidIn.
    required property var goal

    readonly property color tint: Theme.categoryColor(goal.category)
    readonly property color bright: Theme.lighter(tint, 0.45)

    objectName: "goalSection"
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.35)
    borderColor: Theme.white(0.07)
    borderWidth: 1

    ColumnLayout {
        id: column
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8

        Text {
            text: Texts.L("goal.why.label").toUpperCase()
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 0.8
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolIcon {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                name: "scope"
                color: section.tint
            }
            Text {
                Layout.fillWidth: true
                text: section.goal.title
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                text: Texts.L("goal.percent", [section.goal.percent])
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: section.bright
                textFormat: Text.PlainText
            }
        }
        Text {
            visible: section.goal.why !== ""
            Layout.fillWidth: true
            text: section.goal.why
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
            textFormat: Text.PlainText
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 6
            RoundedSurface {
                anchors.fill: parent
                radius: 3
                color: Theme.white(0.1)
            }
            RoundedSurface {
                width: parent.width * Math.max(0, Math.min(100, section.goal.percent)) / 100
                height: parent.height
                radius: 3
                color: section.tint
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: section.goal.steps === 1 ? Texts.L("goal.steps.one") : Texts.L("goal.steps", [section.goal.steps])
                font.pixelSize: 11
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
            Text {
                objectName: "goalPlusOne"
                visible: section.goal.paidIn
                text: Texts.L("goal.stepPlusOne")
                font.pixelSize: 11
                font.bold: true
                color: section.bright
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                text: section.goal.due
                font.pixelSize: 11
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }
        Text {
            visible: section.goal.payoff !== ""
            Layout.fillWidth: true
            text: section.goal.payoff
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.okText
            textFormat: Text.PlainText
        }
    }
}
