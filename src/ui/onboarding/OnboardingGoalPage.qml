pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Weekly
import Kolvexa.Onboarding

// A first goal: its title, area and why, the search words that make a finished block count for
// it, with suggestions from the keyword tables, and its deadline.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 16

    FieldLabel {
        title: Texts.L("goal.edit.title")

        InputField {
            objectName: "goalTitleField"
            Layout.fillWidth: true
            text: page.model.goalTitle
            placeholderText: Texts.L("goal.edit.titlePlaceholder")
            onTextEdited: page.model.goalTitle = text
        }
    }
    FieldLabel {
        title: Texts.L("goal.edit.category")

        Flow {
            Layout.fillWidth: true
            spacing: 6

            Repeater {
                model: ["focus", "body", "learning", "sales", "family", "project", "pause"]

                T.AbstractButton {
                    id: categoryChip

                    required property string modelData
                    readonly property bool on: page.model.goalCategory === modelData

                    objectName: "category." + modelData
                    text: Texts.L("category." + modelData)
                    implicitHeight: 32
                    implicitWidth: implicitContentWidth
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: text
                    Accessible.checked: on
                    onClicked: page.model.goalCategory = modelData

                    background: RoundedSurface {
                        radius: 9
                        color: categoryChip.on ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
                                               : "transparent"
                        borderWidth: 1
                        borderColor: categoryChip.on ? Theme.accent : Theme.controlBorder
                    }
                    contentItem: Row {
                        spacing: 6
                        leftPadding: 10
                        rightPadding: 10

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: Theme.categoryColor(categoryChip.modelData)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: categoryChip.text
                            font.pixelSize: 13
                            color: Theme.ink
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
    FieldLabel {
        title: Texts.L("goal.edit.why")

        InputField {
            Layout.fillWidth: true
            text: page.model.goalWhy
            onTextEdited: page.model.goalWhy = text
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        FieldLabel {
            Layout.alignment: Qt.AlignTop
            title: Texts.L("goal.edit.patterns")

            InputField {
                objectName: "goalPatternsField"
                Layout.fillWidth: true
                text: page.model.goalPatterns
                placeholderText: Texts.L("goal.edit.patternsPlaceholder")
                onTextEdited: page.model.goalPatterns = text
            }
            Text {
                objectName: "patternsHint"
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: text !== ""
                text: page.model.patternsHint
                font.pixelSize: 12
                color: Theme.inkDim
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 6
                visible: page.model.keywordSuggestions.length > 0

                Repeater {
                    model: page.model.keywordSuggestions

                    GhostButton {
                        required property string modelData

                        text: "+ " + modelData
                        implicitHeight: 30
                        onClicked: page.model.addKeyword(modelData)
                    }
                }
            }
        }
        GoalDeadlineField {
            objectName: "deadlineField"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: false
            Layout.preferredWidth: 260
            deadline: page.model.goalDeadline
            now: AppState.now
            onDeadlineEdited: deadline => page.model.goalDeadline = deadline
        }
    }
    Text {
        Layout.fillWidth: true
        text: Texts.LO("onboarding.goal.hint", [Texts.L("purpose.title")])
        font.pixelSize: 13
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
