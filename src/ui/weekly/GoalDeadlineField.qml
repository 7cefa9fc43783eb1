import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit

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

    // The same time of day, `days` calendar days later (earlier when negative).
    function shifted(days: int): date {
        const next = new Date(field.deadline.getTime())
        next.setDate(next.getDate() + days)
        return next
    }

    title: Texts.L("goal.edit.deadline")

    RowLayout {
        Layout.preferredHeight: 40
        spacing: 10

        T.Switch {
            id: toggle
            objectName: "deadlineSwitch"
            Layout.alignment: Qt.AlignVCenter
            checked: field.hasDeadline
            focusPolicy: Qt.TabFocus
            Accessible.name: Texts.L("goal.edit.deadline")
            // Off forgets the day: switched on again, the deadline starts from now.
            onToggled: field.deadlineEdited(checked ? field.now : null)

            implicitWidth: 38
            implicitHeight: 22
            indicator: Rectangle {
                width: toggle.width
                height: toggle.height
                radius: height / 2
                color: toggle.checked ? Theme.ok : Theme.white(0.12)
                border.width: toggle.visualFocus ? 2 : 0
                border.color: Theme.accentSoft

                Rectangle {
                    x: toggle.checked ? parent.width - width - 2 : 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.height - 4
                    height: width
                    radius: width / 2
                    color: Theme.ink
                }
            }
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
        // The day in a field with a one-day stepper; no bound either way.
        InputSurface {
            objectName: "deadlineDate"
            Layout.alignment: Qt.AlignVCenter
            visible: field.hasDeadline
            implicitWidth: dateText.implicitWidth + 24
            implicitHeight: 30

            Text {
                id: dateText
                objectName: "deadlineText"
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: field.hasDeadline
                      ? field.deadline.toLocaleDateString(Qt.locale(Texts.source.effectiveLanguage), Locale.ShortFormat)
                      : ""
                font.pixelSize: 14
                color: Theme.ink
                textFormat: Text.PlainText
            }
        }
        Stepper {
            objectName: "deadlineStepper"
            Layout.alignment: Qt.AlignVCenter
            visible: field.hasDeadline
            // Every step is one day from the deadline shown, so the stepper keeps no value of
            // its own between steps.
            value: 0
            from: -1
            to: 1
            onModified: {
                const days = value
                value = 0
                field.deadlineEdited(field.shifted(days))
            }
        }
    }
}
