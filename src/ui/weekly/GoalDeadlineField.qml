import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Weekly

// Whether a goal has a deadline, and its day. The field holds no goal of its own: it shows
// `deadline` and reports each change the user makes with `deadlineEdited`, which its owner
// writes back.
FieldLabel {
    id: field

    // The goal's deadline: a date, or null/undefined while the goal has none.
    property var deadline: null
    // The state's current time: switching the deadline on starts from it.
    property date now
    signal deadlineEdited(var deadline)

    readonly property bool hasDeadline: !!field.deadline && !isNaN(field.deadline.getTime())

    title: Texts.L("goal.edit.deadline")

    // Days of the deadline and the deadline on another day, at its time of day.
    MonthGrid {
        id: days
    }

    RowLayout {
        Layout.preferredHeight: 40
        spacing: 10

        SwitchToggle {
            objectName: "deadlineSwitch"
            Layout.alignment: Qt.AlignVCenter
            checked: field.hasDeadline
            Accessible.name: Texts.L("goal.edit.deadline")
            // Off forgets the day: switched on again, the deadline starts from now.
            onToggled: field.deadlineEdited(checked ? field.now : null)
        }
        Text {
            objectName: "ongoingText"
            Layout.alignment: Qt.AlignVCenter
            visible: !field.hasDeadline
            text: Texts.L("goal.ongoing")
            font.pixelSize: 13
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        // The day in a month grid with a one-day stepper; no bound either way. A picked day
        // keeps the deadline's time of day.
        DateField {
            objectName: "deadlineDate"
            Layout.alignment: Qt.AlignVCenter
            visible: field.hasDeadline
            date: field.hasDeadline ? days.dayOf(field.deadline) : ""
            onPicked: day => field.deadlineEdited(days.onDay(field.deadline, day))
        }
    }
}
