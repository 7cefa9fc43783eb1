import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A goal's title, area and why, as the goal editor and the first-run wizard show them. The
// fields hold no goal of their own: they show what they are given and report each edit, which
// their owner writes back to its draft as typed (trimming waits for the save).
ColumnLayout {
    id: fields

    property string goalTitle
    // The area's raw value: "focus", "body", "learning", "sales", "family", "project" or "pause".
    property string category: "focus"
    property string why
    signal titleEdited(string title)
    signal categoryEdited(string category)
    signal whyEdited(string why)

    // Puts the keyboard on the first field, the title.
    function takeKeyboard() {
        titleInput.forceActiveFocus()
    }

    spacing: 16
    Layout.fillWidth: true

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        FieldLabel {
            Layout.alignment: Qt.AlignTop
            title: Texts.L("goal.edit.title")

            InputField {
                id: titleInput
                objectName: "goalTitleField"
                Layout.fillWidth: true
                implicitHeight: 40
                text: fields.goalTitle
                placeholderText: Texts.L("goal.edit.title.prompt")
                onTextEdited: fields.titleEdited(text)
            }
        }
        FieldLabel {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: false
            Layout.preferredWidth: 200
            title: Texts.L("goal.edit.category")

            MenuPicker {
                objectName: "goalCategoryPicker"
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
                chosenValue: fields.category
                Accessible.name: Texts.L("goal.edit.category")
                onActivated: index => fields.categoryEdited(valueAt(index))
            }
        }
    }
    FieldLabel {
        title: Texts.L("goal.edit.why")

        InputField {
            objectName: "goalWhyField"
            Layout.fillWidth: true
            implicitHeight: 40
            text: fields.why
            placeholderText: Texts.L("goal.edit.why.prompt")
            onTextEdited: fields.whyEdited(text)
        }
    }
}
