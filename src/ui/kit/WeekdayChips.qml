pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// Seven chips, Monday first, for a set of weekday numbers (Sunday = 1 … Saturday = 7). With
// `emptyMeansAll`, the empty set stands for every day: all chips show on, and selecting all
// seven stores the empty set again.
Row {
    id: chips

    property var selection: []
    property bool emptyMeansAll: false
    signal selectionModified

    readonly property var weekdayOrder: [2, 3, 4, 5, 6, 7, 1]
    readonly property bool allByEmptiness: emptyMeansAll && selection.length === 0

    function isOn(day) {
        return allByEmptiness || selection.indexOf(day) >= 0
    }
    function toggle(day) {
        let days = allByEmptiness ? weekdayOrder.slice() : selection.slice()
        const at = days.indexOf(day)
        if (at >= 0)
            days.splice(at, 1)
        else
            days.push(day)
        days.sort((a, b) => a - b)
        selection = emptyMeansAll && days.length === 7 ? [] : days
        selectionModified()
    }

    spacing: 6

    Repeater {
        model: chips.weekdayOrder

        T.AbstractButton {
            id: chip

            required property int modelData
            readonly property bool on: chips.isOn(modelData)

            objectName: "weekday" + modelData
            text: Texts.LS("weekday.short." + modelData)
            implicitWidth: 44
            implicitHeight: 34
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            Accessible.role: Accessible.CheckBox
            Accessible.checked: on
            Accessible.selected: on
            onClicked: chips.toggle(modelData)

            background: RoundedSurface {
                radius: 9
                color: chip.on ? Theme.accent : "transparent"
                // The kit's focus ring: the rim doubles, light on a chosen day, accent otherwise.
                borderWidth: chip.visualFocus ? 2 : 1
                borderColor: chip.visualFocus ? (chip.on ? Theme.ink : Theme.accent)
                                              : chip.on ? Theme.accent : Theme.controlBorder
            }
            contentItem: Text {
                text: chip.text
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: chip.on ? Theme.onLight : Theme.inkMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
        }
    }
}
