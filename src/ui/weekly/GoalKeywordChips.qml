pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Weekly

// Search words to pick for a goal, as capsules that line up and wrap. A click reports the
// search-word text with the chip's word added; the chip then goes, its word being chosen.
Flow {
    id: row

    property string goalTitle
    property string category
    property string patternsText
    signal patternsEdited(string text)

    readonly property GoalKeywordChipsModel model: chipsModel

    spacing: 6
    Layout.fillWidth: true
    visible: chipsModel.chips.length > 0

    GoalKeywordChipsModel {
        id: chipsModel
        objectName: "keywordChipsModel"
        title: row.goalTitle
        category: row.category
        patternsText: row.patternsText
        texts: Texts.source
    }

    Repeater {
        model: chipsModel.chips

        T.AbstractButton {
            id: chip

            required property string modelData
            readonly property color ink: Qt.rgba(221 / 255, 225 / 255, 231 / 255, 1)

            objectName: "keywordChip." + modelData
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.Button
            Accessible.name: Texts.L("goal.edit.suggestion.a11y", [modelData])
            onClicked: row.patternsEdited(chipsModel.adding(modelData))

            background: Rectangle {
                radius: height / 2
                color: Theme.white(0.06)
                border.width: 1
                border.color: chip.visualFocus ? Theme.accent : Theme.white(0.09)
            }
            contentItem: Row {
                spacing: 4

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9
                    height: 9
                    name: "plus"
                    color: chip.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData
                    font.pixelSize: 12
                    color: chip.ink
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
