import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Weekly

// The inline form of one goal, new or stored: a draft taken when it opens, cleaned and saved
// whole. It closes itself through `closed` after a save, a delete or a cancel.
Rectangle {
    id: editor

    required property string goalID
    required property bool isNew
    signal closed

    readonly property GoalEditorModel model: draft

    implicitHeight: column.implicitHeight + 40
    color: Theme.white(0.03)
    // Escape from anywhere in the form closes it without saving, like its cancel button. The
    // form's first field takes the keyboard when it opens, however it was opened, so typing and
    // Escape work before the user has clicked into it.
    focus: true
    Keys.onEscapePressed: editor.closed()
    Component.onCompleted: basics.takeKeyboard()

    GoalEditorModel {
        id: draft
        objectName: "goalEditorModel"
        state: AppState
        texts: Texts.source
        goalID: editor.goalID
        isNew: editor.isNew
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        GoalBasicsFields {
            id: basics
            objectName: "goalBasics"
            goalTitle: draft.title
            category: draft.category
            why: draft.why
            onTitleEdited: title => draft.title = title
            onCategoryEdited: category => draft.category = category
            onWhyEdited: why => draft.why = why
        }
        FieldLabel {
            title: Texts.L("goal.edit.payoff")

            InputField {
                objectName: "goalPayoffField"
                Layout.fillWidth: true
                implicitHeight: 40
                text: draft.payoff
                placeholderText: Texts.L("goal.edit.payoff.prompt")
                onTextEdited: draft.payoff = text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            GoalPatternsField {
                objectName: "goalPatterns"
                Layout.alignment: Qt.AlignTop
                goalTitle: draft.title
                category: draft.category
                text: draft.patternsText
                hint: draft.hint
                onTextEdited: text => draft.patternsText = text
            }
            GoalDeadlineField {
                objectName: "deadlineField"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 260
                deadline: draft.deadline
                now: AppState.now
                onDeadlineEdited: deadline => draft.deadline = deadline
            }
        }
        FieldLabel {
            title: Texts.L("goal.edit.percent")

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                T.Slider {
                    id: slider
                    objectName: "percentSlider"
                    Layout.fillWidth: true
                    implicitHeight: 24
                    from: 0
                    to: 100
                    stepSize: 5
                    snapMode: T.Slider.SnapAlways
                    value: draft.percent
                    // A click gives it the keyboard too, so the arrows move it on from there.
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Texts.L("goal.edit.percent")
                    onMoved: draft.percent = Math.trunc(value)

                    background: Rectangle {
                        x: slider.leftPadding
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: slider.availableWidth
                        height: 4
                        radius: 2
                        color: Theme.white(0.1)

                        Rectangle {
                            width: slider.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: Theme.categoryColor(draft.category)
                        }
                    }
                    handle: Rectangle {
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: 16
                        height: 16
                        radius: 8
                        color: Theme.ink
                        border.width: slider.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                }
                Text {
                    objectName: "percentText"
                    Layout.preferredWidth: 52
                    horizontalAlignment: Text.AlignRight
                    text: Texts.L("goal.percent", [draft.percent])
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.accentSoft
                    textFormat: Text.PlainText
                }
            }
        }
        EditorButtons {
            Layout.fillWidth: true
            valid: draft.valid
            canDelete: !editor.isNew
            invalidHint: Texts.L("goal.edit.invalid")
            onDeleteClicked: {
                draft.remove()
                editor.closed()
            }
            onCancelClicked: editor.closed()
            onSaveClicked: {
                if (draft.save())
                    editor.closed()
            }
        }
    }
}
