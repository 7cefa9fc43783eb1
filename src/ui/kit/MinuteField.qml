import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// A time of day as minutes since midnight, our own field (Qt 6.4 has no time picker).
//
// Small: editable hour and minute fields. Big: the time in large digits with a five-minute
// stepper. A stored value past midnight (1470 is 00:30 of the next night) shows its clock time.
// With a `dayStart` (the wake time for a sleep time, the work start for a work end), a time
// picked earlier than that start is stored as the next day's (minute + 1440), so editing a
// sleep time of 00:30 keeps it after the evening instead of moving it to the morning.
Item {
    id: field

    property int minutes: 0
    property bool big: false
    property var dayStart: undefined
    // Sent after each change the user makes; `minutes` holds the new value.
    signal modified

    readonly property int clockMinute: TimeText.clockMinute(minutes)

    function pick(hour, minute) {
        const picked = ((hour % 24) + 24) % 24 * 60 + ((minute % 60) + 60) % 60
        const stored = TimeText.storedMinute(picked, dayStart)
        if (stored !== minutes) {
            minutes = stored
            modified()
        }
        small.refresh()
    }

    implicitWidth: big ? bigRow.implicitWidth : small.implicitWidth
    implicitHeight: big ? bigRow.implicitHeight : small.implicitHeight

    InputSurface {
        id: small

        function pad(n) { return (n < 10 ? "0" : "") + n }
        function refresh() {
            hourInput.text = pad(Math.floor(field.clockMinute / 60))
            minuteInput.text = pad(field.clockMinute % 60)
        }
        function commit() {
            field.pick(parseInt(hourInput.text || "0", 10), parseInt(minuteInput.text || "0", 10))
        }

        visible: !field.big
        implicitWidth: digits.implicitWidth + 24
        implicitHeight: 36
        width: field.width > 0 ? field.width : implicitWidth
        height: implicitHeight
        Component.onCompleted: refresh()

        Connections {
            target: field
            function onClockMinuteChanged() { small.refresh() }
        }

        Row {
            id: digits
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 1

            TextInput {
                id: hourInput
                objectName: "hourInput"
                activeFocusOnTab: true
                font.pixelSize: 14
                color: Theme.ink
                selectionColor: Theme.accent
                selectedTextColor: Theme.onLight
                selectByMouse: true
                maximumLength: 2
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 0; top: 23 }
                Accessible.name: Texts.L("time.hour")
                onEditingFinished: small.commit()
                Keys.onUpPressed: field.pick(Math.floor(field.clockMinute / 60) + 1, field.clockMinute % 60)
                Keys.onDownPressed: field.pick(Math.floor(field.clockMinute / 60) - 1, field.clockMinute % 60)
                KeyNavigation.tab: minuteInput
            }
            Text {
                text: ":"
                font.pixelSize: 14
                color: Theme.inkDim
            }
            TextInput {
                id: minuteInput
                objectName: "minuteInput"
                activeFocusOnTab: true
                font.pixelSize: 14
                color: Theme.ink
                selectionColor: Theme.accent
                selectedTextColor: Theme.onLight
                selectByMouse: true
                maximumLength: 2
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 0; top: 59 }
                Accessible.name: Texts.L("time.minute")
                onEditingFinished: small.commit()
                Keys.onUpPressed: field.pick(Math.floor(field.clockMinute / 60), field.clockMinute % 60 + 1)
                Keys.onDownPressed: field.pick(Math.floor(field.clockMinute / 60), field.clockMinute % 60 - 1)
            }
        }
    }

    Row {
        id: bigRow

        visible: field.big
        spacing: 8
        Accessible.role: Accessible.SpinBox
        Accessible.name: clockText.text

        Text {
            id: clockText
            objectName: "clockText"
            anchors.verticalCenter: parent.verticalCenter
            text: TimeText.clock(field.minutes)
            font.pixelSize: 26
            font.bold: true
            color: Theme.ink
            textFormat: Text.PlainText
        }
        Stepper {
            objectName: "stepper"
            anchors.verticalCenter: parent.verticalCenter
            value: field.minutes
            from: TimeText.stepFrom(field.dayStart)
            to: TimeText.stepTo(field.dayStart)
            stepSize: 5
            onModified: {
                field.minutes = value
                field.modified()
            }
        }
    }
}
