import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Weekly

// The inline form of one routine: a draft taken when it opens, saved whole. It closes itself
// through `closed` after a save, a delete or a cancel; the pane clears its open editor then.
Rectangle {
    id: editor

    required property string routineID
    signal closed

    readonly property RoutineEditorModel model: draft

    implicitHeight: column.implicitHeight + 40
    color: Theme.white(0.03)
    // Escape from anywhere in the form closes it without saving, like its cancel button. The
    // form's first field takes the keyboard when it opens, however it was opened, so typing and
    // Escape work before the user has clicked into it.
    focus: true
    Keys.onEscapePressed: editor.closed()
    Component.onCompleted: titleInput.forceActiveFocus()

    RoutineEditorModel {
        id: draft
        objectName: "routineEditorModel"
        state: AppState
        routineID: editor.routineID
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            FieldLabel {
                Layout.alignment: Qt.AlignTop
                title: Texts.LS("routines.edit.name")

                InputField {
                    id: titleInput
                    objectName: "routineTitleField"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    text: draft.title
                    onTextEdited: draft.title = text
                }
            }
            FieldLabel {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 200
                title: Texts.LS("routines.edit.category")

                MenuPicker {
                    objectName: "routineCategoryPicker"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    model: [
                        { value: "focus", text: Texts.L("category.focus") },
                        { value: "body", text: Texts.L("category.body") },
                        { value: "learning", text: Texts.L("category.learning") },
                        { value: "sales", text: Texts.L("category.sales") },
                        { value: "family", text: Texts.L("category.family") },
                        { value: "project", text: Texts.L("category.project") },
                        { value: "pause", text: Texts.L("category.pause") }
                    ]
                    chosenValue: draft.category
                    Accessible.name: Texts.LS("routines.edit.category")
                    onActivated: index => draft.category = valueAt(index)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            FieldLabel {
                Layout.alignment: Qt.AlignTop
                title: Texts.LS("routines.edit.duration")

                StepperRow {
                    objectName: "durationStepper"
                    Layout.fillWidth: false
                    Layout.preferredWidth: 180
                    value: draft.durationMinutes
                    from: 5
                    to: 480
                    stepSize: 5
                    format: v => Texts.durationText(v * 60)
                    onModified: draft.durationMinutes = value
                }
            }
            FieldLabel {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 200
                title: Texts.LS("routines.edit.nth")

                MenuPicker {
                    objectName: "intervalPicker"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    model: [
                        { value: 0, text: Texts.LS("routines.edit.nth.none") },
                        { value: 2, text: Texts.LS("routines.every", [2]) },
                        { value: 3, text: Texts.LS("routines.every", [3]) },
                        { value: 4, text: Texts.LS("routines.every", [4]) },
                        { value: 5, text: Texts.LS("routines.every", [5]) },
                        { value: 6, text: Texts.LS("routines.every", [6]) },
                        { value: 7, text: Texts.LS("routines.every", [7]) }
                    ]
                    chosenValue: draft.everyNthDay
                    Accessible.name: Texts.LS("routines.edit.nth")
                    onActivated: index => draft.everyNthDay = valueAt(index)
                }
            }
        }
        FieldLabel {
            title: Texts.LS("routines.edit.weekdays")

            WeekdayChips {
                objectName: "routineWeekdays"
                emptyMeansAll: true
                selection: draft.weekdays
                onSelectionModified: draft.weekdays = selection
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            FieldLabel {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 240
                title: Texts.LS("routines.edit.anchor")

                MenuPicker {
                    objectName: "anchorPicker"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    model: [
                        { value: "clock", text: Texts.LS("routines.anchor.clock") },
                        { value: "afterWake", text: Texts.LS("routines.anchor.afterWake") },
                        { value: "beforeSleep", text: Texts.LS("routines.anchor.beforeSleep") }
                    ]
                    chosenValue: draft.anchor
                    Accessible.name: Texts.LS("routines.edit.anchor")
                    onActivated: index => draft.anchor = valueAt(index)
                }
            }
            RoutineWindowField {
                objectName: "windowStartField"
                Layout.alignment: Qt.AlignTop
                anchorName: draft.anchor
                far: true
                minutes: draft.windowStart
                onMinutesEdited: minutes => draft.windowStart = minutes
            }
            RoutineWindowField {
                objectName: "windowEndField"
                Layout.alignment: Qt.AlignTop
                anchorName: draft.anchor
                far: false
                minutes: draft.windowEnd
                onMinutesEdited: minutes => draft.windowEnd = minutes
            }
        }
        FieldLabel {
            title: Texts.LS("routines.edit.firstStep")

            InputField {
                objectName: "firstStepField"
                Layout.fillWidth: true
                implicitHeight: 40
                text: draft.firstStep
                onTextEdited: draft.firstStep = text
            }
        }
        EditorButtons {
            Layout.fillWidth: true
            valid: draft.valid
            invalidHint: Texts.LS("routines.edit.invalid")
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
