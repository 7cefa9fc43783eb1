import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One end of a routine's window, read against its anchor: a clock time, or minutes after waking
// or before sleep in a stepper up to twelve hours.
FieldLabel {
    id: field

    // "clock", "afterWake" or "beforeSleep".
    property string anchorName
    // The window's start (the far end before sleep) or its end.
    property bool far
    property int minutes
    signal minutesEdited(int minutes)

    title: anchorName === "clock" ? Texts.LS(far ? "routines.edit.windowFrom" : "routines.edit.windowTo")
         : anchorName === "afterWake" ? Texts.LS(far ? "routines.edit.offsetFrom" : "routines.edit.offsetTo")
         : Texts.LS(far ? "routines.edit.offsetFar" : "routines.edit.offsetNear")

    MinuteField {
        objectName: "clockField"
        visible: field.anchorName === "clock"
        implicitHeight: 40
        minutes: field.minutes
        onModified: field.minutesEdited(minutes)
    }
    StepperRow {
        objectName: "offsetStepper"
        visible: field.anchorName !== "clock"
        value: field.minutes
        from: 0
        to: 720
        stepSize: 5
        format: v => Math.floor(v / 60) + ":" + String(v % 60).padStart(2, "0")
        onModified: field.minutesEdited(value)
    }
}
