pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Pill

// What a fixed block from a calendar serves: one of the seven areas, one of the goals, or
// nothing. The answer holds for every block of the same title.
RoundedSurface {
    id: question

    required property DetailCardViewModel card

    objectName: "purposeQuestion"
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.35)

    readonly property var categories: ["focus", "body", "learning", "sales", "family", "project", "pause"]

    ColumnLayout {
        id: column
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8

        Text {
            text: Texts.L("purpose.title").toUpperCase()
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 0.8
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            text: Texts.L("purpose.hint")
            font.pixelSize: 12
            color: Theme.inkMuted
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Flow {
            id: grid
            Layout.fillWidth: true
            spacing: 6
            // Adaptive columns at least 84 wide, sharing the row's width.
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (84 + spacing)))
            readonly property real cell: (width - (columns - 1) * spacing) / columns

            Repeater {
                model: question.categories
                delegate: Choice {
                    required property string modelData
                    objectName: "purpose-" + modelData
                    title: Texts.L("category." + modelData)
                    tint: Theme.categoryColor(modelData)
                    onClicked: question.card.chooseCategory(modelData)
                }
            }
            Repeater {
                model: question.card.goals
                delegate: Choice {
                    required property var modelData
                    objectName: "purposeGoal-" + modelData.id
                    title: modelData.title
                    symbol: "scope"
                    tint: Theme.categoryColor(modelData.category)
                    onClicked: question.card.chooseGoal(modelData.id)
                }
            }
        }
        T.AbstractButton {
            objectName: "purposeSkip"
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight + 4
            contentItem: Text {
                text: Texts.L("purpose.skip")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.inkDim
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
            onClicked: question.card.skipPurpose()
        }
    }

    component Choice: T.AbstractButton {
        id: choice
        property string title
        property string symbol
        property color tint
        width: grid.cell
        implicitHeight: 28
        leftPadding: 9
        rightPadding: 9
        Accessible.name: title
        background: RoundedSurface {
            radius: 9
            color: Qt.rgba(choice.tint.r, choice.tint.g, choice.tint.b, 0.14)
        }
        contentItem: RowLayout {
            spacing: 6
            SymbolIcon {
                visible: choice.symbol !== ""
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                name: choice.symbol
                color: choice.tint
            }
            Rectangle {
                visible: choice.symbol === ""
                Layout.preferredWidth: 7
                Layout.preferredHeight: 7
                radius: 3.5
                color: choice.tint
            }
            Text {
                Layout.fillWidth: true
                text: choice.title
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
                textFormat: Text.PlainText
            }
        }
    }
}
